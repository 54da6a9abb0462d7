#pragma once
// Reads lists' point counts on a thread of its own, over a database connection of its own (opened
// on first use), so that no request waits while a list of a million games is counted. Each
// request's counts go into the cache when read; a failed read is dropped (the lists are then
// answered without counts, and counted again when due).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "store/connection.hpp"
#include "store/point_counts.hpp"
#include "store/pool.hpp"

namespace quiz::store {

class CountsReader {
 public:
  CountsReader(Pool& pool, PointCountsCache& cache) : pool_(pool), cache_(cache) {}
  ~CountsReader();
  // sql gives rows of (version, 0, points, rows with those points), in any order, and for
  // a window rows of (version, 1, points, played_at) of its early games; since is the window start
  // they are counted from, servesFor how long after it the counts may serve (0: no window).
  void read(std::string key, std::string sql, Params params, int64_t since, int64_t servesFor);
  // Returns once every read asked for so far is done.
  void drain();
  // While held, counts read are kept back; release() hands them to the cache as if read just then,
  // as when saves overtake a slow read.
  void hold();
  void release();

 private:
  struct Job {
    std::string key, sql;
    Params params;
    int64_t since = 0, servesFor = 0;
  };
  void run();
  void put(const std::string& key, std::shared_ptr<const PointCounts> counts);

  Pool& pool_;
  PointCountsCache& cache_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> jobs_;
  bool busy_ = false, stopping_ = false, held_ = false;
  std::vector<std::pair<std::string, std::shared_ptr<const PointCounts>>> kept_;
  std::thread thread_;  // started by the first read
};

// Point counts of a list from the rows that CountsReader::read describes.
std::shared_ptr<const PointCounts> pointCountsOf(const Rows& rows, int64_t since, int64_t servesFor);

}  // namespace quiz::store
