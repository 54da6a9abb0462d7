/*
 * Builds one text line per request on the calling thread and leaves the stream to a single flusher
 * thread. write formats into a buffer of its own thread and takes the mutex only to append to
 * lines_. flushEvery swaps that string out under the same mutex and writes it unlocked, so a slow
 * stream does not hold up requests. With a null stream no thread is started and write returns at
 * once.
 */
#include "http/access_log.hpp"

#include <charconv>
#include <chrono>
#include <ctime>

namespace quiz::http {

namespace {

constexpr auto kFlushInterval = std::chrono::milliseconds(100);

// The UTC time of the second as "2026-01-31T23:59:59Z"; formatted once per second and thread.
std::string_view stamp() {
  // The -1 makes a thread's first call format. The returned view points into this thread's buffer,
  // which a later call may overwrite, so it has to be copied at once, as write does.
  thread_local std::time_t second = -1;
  thread_local char text[32];
  thread_local size_t size = 0;
  std::time_t now = std::time(nullptr);
  if (now != second) {
    std::tm tm{};
    gmtime_r(&now, &tm);
    size = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    second = now;
  }
  return {text, size};
}

template <typename T>
void appendNumber(std::string& out, T value) {
  char digits[32];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

AccessLog::AccessLog(FILE* out) : out_(out) {
  if (out_) flusher_ = std::thread([this] { flushEvery(); });
}

AccessLog::~AccessLog() {
  if (!out_) return;
  {
    // Set under the mutex, so that the flusher cannot miss it between testing stopping_ and going
    // to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  flusher_.join();
}

void AccessLog::flushEvery() {
  std::string out;
  std::unique_lock lock(mutex_);
  for (;;) {
    bool last = stop_.wait_for(lock, kFlushInterval, [this] { return stopping_; });
    // Done on the last round too, which writes out the lines gathered before the stop.
    out.swap(lines_);
    lock.unlock();
    if (!out.empty()) {
      std::fwrite(out.data(), 1, out.size(), out_);
      std::fflush(out_);
      out.clear();
    }
    if (last) return;
    lock.lock();
  }
}

void AccessLog::write(std::string_view client, std::string_view method, std::string_view route, int status,
                      size_t bytes, double seconds) {
  if (!out_) return;
  thread_local std::string line;
  line.clear();
  line += stamp();
  line += ' ';
  line += client;
  line += ' ';
  line += method;
  line += " \"";
  line += route;
  line += "\" ";
  appendNumber(line, status);
  line += ' ';
  appendNumber(line, bytes);
  line += ' ';
  char ms[32];
  line.append(ms, std::to_chars(ms, ms + sizeof ms, seconds * 1000.0, std::chars_format::fixed, 3).ptr);
  line += "ms\n";
  std::lock_guard lock(mutex_);
  lines_ += line;
}

}  // namespace quiz::http
