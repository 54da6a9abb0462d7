#include "store/point_counts.hpp"

#include <algorithm>
#include <functional>

namespace quiz::store {

void PointCounts::add(int64_t value, int64_t count) {
  points.push_back(value);
  above.push_back(rows);
  rows += count;
}

int64_t PointCounts::greater(int64_t p) const {
  // The first value not above p: every row before it has more points.
  auto at = std::lower_bound(points.begin(), points.end(), p, std::greater<>());
  if (at == points.end()) return rows;
  return above[size_t(at - points.begin())];
}

int64_t PointCounts::agedAbove(int64_t from, int64_t p) const {
  int64_t n = 0;
  for (const auto& [at, pts] : early) {
    if (at >= from) break;
    if (pts > p) ++n;
  }
  return n;
}

std::shared_ptr<const PointCounts> PointCounts::carried(int64_t to, std::optional<int64_t> from, int64_t added,
                                                       int64_t playedAt) const {
  auto out = std::make_shared<PointCounts>();
  out->version = to;
  out->since = since;
  out->early = early;
  out->coveredUntil = coveredUntil;
  bool counted = playedAt >= since;  // the new row is in the list and still to be added
  bool removed = !from;
  for (size_t i = 0; i < points.size(); ++i) {
    int64_t value = points[i];
    int64_t n = (i + 1 < points.size() ? above[i + 1] : rows) - above[i];
    if (counted && added > value) {
      out->add(added, 1);
      counted = false;
    }
    if (from && *from == value) {
      --n;
      removed = true;
    }
    if (counted && added == value) {
      ++n;
      counted = false;
    }
    if (n > 0) out->add(value, n);
  }
  if (counted) out->add(added, 1);
  if (!removed) return nullptr;
  // Every game played before coveredUntil is among the early games.
  if (playedAt >= since && playedAt < coveredUntil) {
    std::pair<int64_t, int64_t> game{playedAt, added};
    out->early.insert(std::upper_bound(out->early.begin(), out->early.end(), game), game);
  }
  return out;
}

std::shared_ptr<const PointCounts> PointCountsCache::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(key);
  return it == counts_.end() ? nullptr : it->second;
}

void PointCountsCache::put(const std::string& key, std::shared_ptr<const PointCounts> counts) {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(key);
  if (it != counts_.end()) {
    if (it->second->version <= counts->version) it->second = std::move(counts);
    return;
  }
  if (counts_.size() >= kMaxEntries) counts_.clear();
  counts_[key] = std::move(counts);
}

bool PointCountsCache::wantRead(const std::string& key, int64_t version, int64_t epoch) {
  std::lock_guard lock(mutex_);
  if (demand_.size() >= kMaxEntries && !demand_.count(key)) demand_.clear();
  Demand& d = demand_[key];
  if (d.version != version || d.epoch != epoch) d = {version, epoch, 0, false};
  ++d.reads;
  if (d.asked) return false;
  auto last = counts_.find(key);
  int64_t needed = std::max<int64_t>(minReads_, last == counts_.end() ? 0 : last->second->rows / 1000);
  if (d.reads < needed) return false;
  d.asked = true;
  return true;
}

void PointCountsCache::setMinReads(unsigned n) {
  std::lock_guard lock(mutex_);
  minReads_ = n;
}

}  // namespace quiz::store
