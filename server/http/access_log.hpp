#pragma once
// One line per request on a stream: time, client, method, route, status, bytes, milliseconds.
// The route pattern is logged, not the path or query, so no uid, title or code is written.
// Lines are gathered in memory and written out by a thread of the log's own every 100 ms, and at
// the end, so that no request waits for a write to the stream.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quiz::http {

class AccessLog {
 public:
  explicit AccessLog(FILE* out);  // out nullptr: logging off
  ~AccessLog();                   // writes out the lines still gathered
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;
  void write(std::string_view client, std::string_view method, std::string_view route, int status, size_t bytes,
             double seconds);

 private:
  void flushEvery();

  FILE* out_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::string lines_;  // gathered since the last write-out
  std::thread flusher_;
};

}  // namespace quiz::http
