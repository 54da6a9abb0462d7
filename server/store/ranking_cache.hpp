#pragma once
// The first rows of rankings as one process last read them, each with the quiz's ranking version
// it was read at. Shared by the request threads; an entry is only ever replaced whole.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/types.hpp"
#include "store/versioned_map.hpp"

namespace quiz::store {

// An entry's shown rows as the answers write them: the bytes of every row, one after another, and
// where each row ends (ends[i] is one past the last byte of row i).
struct RenderedRows {
  std::string bytes;
  std::vector<size_t> ends;
};

class CachedRows {
 public:
  using Render = std::function<RenderedRows(const std::vector<RankRow>& rows, size_t shown)>;

  CachedRows(int64_t version, int64_t since, bool complete, std::vector<RankRow> rows, size_t limit)
      : version(version), since(since), complete(complete), rows(std::move(rows)),
        shown(std::min(this->rows.size(), limit)) {}

  const int64_t version;
  const int64_t since;      // games lists: the window's start when read; rows are all played since
  const bool complete;      // the rows are every row of the list, not only its first ones
  const std::vector<RankRow> rows;
  const size_t shown;       // an answer shows the first `shown` rows

  // The shown rows written by render, which runs once per entry, for its first caller.
  const RenderedRows& rendered(const Render& render) const {
    std::call_once(once_, [&] { rendered_ = render(rows, shown); });
    return rendered_;
  }

 private:
  mutable std::once_flag once_;
  mutable RenderedRows rendered_;
};

class RankingCache {
 public:
  std::shared_ptr<const CachedRows> find(const std::string& key) const { return entries_.find(key); }
  // Past kMaxEntries the cache starts over, so many small group rankings cannot grow it unbounded.
  // An entry read at a newer ranking version than rows is kept.
  void put(const std::string& key, std::shared_ptr<const CachedRows> rows) { entries_.put(key, std::move(rows)); }

  static constexpr size_t kMaxEntries = 4096;

 private:
  VersionedMap<CachedRows> entries_{kMaxEntries};
};

}  // namespace quiz::store
