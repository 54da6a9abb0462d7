/*
 * Answers how many rows of a ranking lie above a number of points, by binary search in two sorted
 * lists: the counted values and the changes since. A write yields a new PointCounts through
 * carried, which shares the counted values until the changes are folded in, so readers of the
 * older counts are not disturbed. The cache half tracks reads per list, to decide when counting
 * pays, and passes finished readings on, all under one mutex.
 */
#include "store/point_counts.hpp"

#include <algorithm>
#include <cassert>
#include <functional>

namespace quiz::store {

namespace {

// The first entry of a list ordered by points, highest first, whose points are not above p.
template <typename It, typename Points>
It firstNotAbove(It begin, It end, int64_t p, Points points) {
  return std::partition_point(begin, end, [&](const auto& e) { return points(e) > p; });
}

// Adds d rows at the points p to a list of changes, highest points first; a value whose change
// comes to 0 leaves it.
void bump(std::vector<std::pair<int64_t, int64_t>>& delta, int64_t p, int64_t d) {
  // The search also gives the place to insert, which keeps the list sorted. With (50, -1) in it,
  // adding 1 at 50 removes the entry.
  auto it = firstNotAbove(delta.begin(), delta.end(), p, [](const auto& e) { return e.first; });
  if (it != delta.end() && it->first == p) {
    it->second += d;
    if (it->second == 0) delta.erase(it);
  } else {
    delta.insert(it, {p, d});
  }
}

}  // namespace

// Values must come highest first, since above takes the rows added so far. Adding (100, 2) and
// then (80, 3) gives above {0, 2} and 5 rows.
void PointCounts::add(int64_t value, int64_t count) {
  assert(counted_.use_count() == 1 && delta_.empty());
  counted_->points.push_back(value);
  counted_->above.push_back(counted_->rows);
  counted_->rows += count;
  rows += count;
}

int64_t PointCounts::greater(int64_t p) const {
  const Counted& c = *counted_;
  // The first value not above p: every row before it has more points.
  auto it = firstNotAbove(c.points.begin(), c.points.end(), p, [](int64_t v) { return v; });
  // With points {100, 80}, above {0, 2} and 5 rows, p = 90 or 80 finds the value 80 and gives 2,
  // while p = 50 runs off the end and gives 5.
  int64_t counted = it == c.points.end() ? c.rows : c.above[size_t(it - c.points.begin())];
  auto d = firstNotAbove(delta_.begin(), delta_.end(), p, [](const auto& e) { return e.first; });
  // The extra last entry of deltaAbove_ serves the case where every change lies above p.
  return counted + deltaAbove_[size_t(d - delta_.begin())];
}

int64_t PointCounts::rowsWith(int64_t p) const {
  const Counted& c = *counted_;
  int64_t n = 0;
  auto it = firstNotAbove(c.points.begin(), c.points.end(), p, [](int64_t v) { return v; });
  if (it != c.points.end() && *it == p) {
    size_t i = size_t(it - c.points.begin());
    // The rows at one value are the difference between neighbouring above entries; the last value
    // takes the total instead.
    n = (i + 1 < c.points.size() ? c.above[i + 1] : c.rows) - c.above[i];
  }
  auto d = firstNotAbove(delta_.begin(), delta_.end(), p, [](const auto& e) { return e.first; });
  if (d != delta_.end() && d->first == p) n += d->second;
  return n;
}

int64_t PointCounts::agedAbove(int64_t from, int64_t p) const {
  if (!early) return 0;
  int64_t n = 0;
  for (const auto& [at, pts] : *early) {
    // The games are sorted by time, so the first one inside the window ends the count.
    if (at >= from) break;
    if (pts > p) ++n;
  }
  return n;
}

std::shared_ptr<const PointCounts> PointCounts::carried(int64_t to, std::optional<int64_t> from, int64_t added,
                                                       int64_t playedAt) const {
  if (from && rowsWith(*from) <= 0) return nullptr;
  bool counted = playedAt >= since;  // the new row is in the list
  auto out = std::make_shared<PointCounts>();
  out->version = to;
  out->since = since;
  out->coveredUntil = coveredUntil;
  out->rows = rows - (from ? 1 : 0) + (counted ? 1 : 0);
  out->delta_ = delta_;
  if (from) bump(out->delta_, *from, -1);
  if (counted) bump(out->delta_, added, 1);
  // Below the limit only the prefix sums are rebuilt: changes {(90, 1), (80, -3)} give deltaAbove_
  // {0, 1, -2}.
  if (out->delta_.size() < kFoldAt) {
    out->counted_ = counted_;
    out->deltaAbove_.resize(out->delta_.size() + 1);
    for (size_t i = 0; i < out->delta_.size(); ++i) out->deltaAbove_[i + 1] = out->deltaAbove_[i] + out->delta_[i].second;
  } else {
    // Folded: the counted values and the changes merged, highest points first.
    const Counted& c = *counted_;
    // This is the new object's own Counted, not the shared one, so filling it leaves the older
    // counts alone.
    auto& fold = out->counted_;
    size_t i = 0, j = 0;
    while (i < c.points.size() || j < out->delta_.size()) {
      int64_t value, n = 0;
      if (j == out->delta_.size() || (i < c.points.size() && c.points[i] >= out->delta_[j].first)) value = c.points[i];
      else value = out->delta_[j].first;
      if (i < c.points.size() && c.points[i] == value) {
        n += (i + 1 < c.points.size() ? c.above[i + 1] : c.rows) - c.above[i];
        ++i;
      }
      if (j < out->delta_.size() && out->delta_[j].first == value) n += out->delta_[j++].second;
      // Values that lost all their rows are dropped. Counted 100 twice and 80 three times, with
      // changes (90, 1) and (80, -3), fold into points {100, 90}, above {0, 2} and 3 rows.
      if (n <= 0) continue;
      fold->points.push_back(value);
      fold->above.push_back(fold->rows);
      fold->rows += n;
    }
    out->delta_.clear();
  }
  out->early = early;
  // Every game played before coveredUntil is among the early games.
  if (counted && playedAt < coveredUntil) {
    // The early games may be shared with older counts, so the game goes into a copy, at its place
    // by time.
    auto games = std::make_shared<Games>(early ? *early : Games{});
    std::pair<int64_t, int64_t> game{playedAt, added};
    games->insert(std::upper_bound(games->begin(), games->end(), game), game);
    out->early = std::move(games);
  }
  return out;
}

bool PointCountsCache::wantRead(const std::string& key, int64_t version, int64_t epoch) {
  std::lock_guard lock(mutex_);
  // Forgetting all demand when full only makes the lists start counting their reads again.
  if (demand_.size() >= kMaxEntries && !demand_.count(key)) demand_.clear();
  Demand& d = demand_[key];
  if (d.version != version || d.epoch != epoch) d = {version, epoch, 0, false};
  ++d.reads;
  if (d.asked) return false;
  auto last = counts_.find(key);
  // A list last counted at 50000 rows needs 50 reads with the default minimum of 16; one without
  // counts needs just the minimum.
  int64_t needed = std::max<int64_t>(minReads_, last ? last->rows / 1000 : 0);
  if (d.reads < needed) return false;
  d.asked = true;
  return true;
}

void PointCountsCache::putRead(const std::string& key, std::shared_ptr<const PointCounts> counts) {
  std::lock_guard lock(mutex_);
  if (read_.size() >= kMaxEntries && !read_.count(key)) read_.clear();
  read_[key] = std::move(counts);
}

// Taking removes the entry, so a second call gives nullptr until the next putRead.
std::shared_ptr<const PointCounts> PointCountsCache::takeRead(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = read_.find(key);
  if (it == read_.end()) return nullptr;
  auto out = std::move(it->second);
  read_.erase(it);
  return out;
}

// Only the lists that could not be followed are stored, so an unknown list counts as followed, as
// does each one forgotten when the set is full.
void PointCountsCache::setFollowed(const std::string& key, bool followed) {
  std::lock_guard lock(mutex_);
  if (followed) {
    unfollowed_.erase(key);
  } else {
    if (unfollowed_.size() >= kMaxEntries) unfollowed_.clear();
    unfollowed_.insert(key);
  }
}

bool PointCountsCache::followed(const std::string& key) {
  std::lock_guard lock(mutex_);
  return !unfollowed_.count(key);
}

void PointCountsCache::setMinReads(unsigned n) {
  std::lock_guard lock(mutex_);
  minReads_ = n;
}

}  // namespace quiz::store
