#include "store/counts_reader.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace quiz::store {

std::shared_ptr<const PointCounts> pointCountsOf(const Rows& rows, int64_t since, int64_t servesFor) {
  auto out = std::make_shared<PointCounts>();
  out->version = rows.empty() ? 0 : rows.front().integer(0);
  out->since = since;
  std::vector<std::pair<int64_t, int64_t>> counts;  // (points, rows with them)
  PointCounts::Games early;
  for (const Row& r : rows) {
    if (r.isNull(1)) continue;
    if (r.integer(1) == 0) counts.emplace_back(r.integer(2), r.integer(3));
    else early.emplace_back(r.integer(3), r.integer(2));
  }
  std::sort(counts.begin(), counts.end(), std::greater<>());
  for (const auto& [points, n] : counts) out->add(points, n);
  std::sort(early.begin(), early.end());
  out->coveredUntil = since;
  if (servesFor) {
    // When the early games were cut short, those played at their last time may be missing.
    bool whole = early.size() < PointCounts::kEarlyGames;
    out->coveredUntil = whole ? since + servesFor : early.back().first;
  }
  if (!early.empty()) out->early = std::make_shared<const PointCounts::Games>(std::move(early));
  return out;
}

CountsReader::~CountsReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CountsReader::read(std::string key, std::string sql, Params params, int64_t since, int64_t servesFor) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  jobs_.push_back({std::move(key), std::move(sql), std::move(params), since, servesFor});
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  wake_.notify_one();
}

void CountsReader::drain() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void CountsReader::hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void CountsReader::release() {
  std::vector<std::pair<std::string, std::shared_ptr<const PointCounts>>> kept;
  {
    std::lock_guard lock(mutex_);
    held_ = false;
    kept.swap(kept_);
  }
  for (auto& [key, counts] : kept) put(key, std::move(counts));
}

void CountsReader::put(const std::string& key, std::shared_ptr<const PointCounts> counts) {
  cache_.putRead(key, counts);
  cache_.put(key, std::move(counts));
}

void CountsReader::run() {
  // Counting is work ahead of the requests, which go first where they share a core with it: a
  // count of a large list takes a core for a while and would hold up the requests of its thread.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  std::unique_ptr<Connection> c;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    try {
      if (!c) c = pool_.open();
      auto counts = pointCountsOf(c->query(job.sql, job.params), job.since, job.servesFor);
      std::unique_lock keep(mutex_);
      if (held_) {
        kept_.emplace_back(job.key, std::move(counts));
      } else {
        keep.unlock();
        put(job.key, std::move(counts));
      }
    } catch (const DbError& e) {
      std::fprintf(stderr, "store failure: %s\n", e.what());
      c.reset();  // opened again for the next read
    }
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
  busy_ = false;
  done_.notify_all();
}

}  // namespace quiz::store
