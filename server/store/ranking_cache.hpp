#pragma once
// The first rows of rankings as one process last read them, each with the quiz's ranking version
// it was read at. Shared by the request threads; an entry is only ever replaced whole.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/types.hpp"

namespace quiz::store {

struct CachedRows {
  int64_t version = 0;
  int64_t since = 0;      // games lists: the window's start when read; rows are all played since
  bool complete = false;  // the rows are every row of the list, not only its first ones
  std::vector<RankRow> rows;
};

class RankingCache {
 public:
  std::shared_ptr<const CachedRows> find(const std::string& key) const;
  // Past kMaxEntries the cache starts over, so many small group rankings cannot grow it unbounded.
  // An entry read at a newer ranking version than rows is kept.
  void put(const std::string& key, std::shared_ptr<const CachedRows> rows);

  static constexpr size_t kMaxEntries = 4096;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const CachedRows>> entries_;
};

}  // namespace quiz::store
