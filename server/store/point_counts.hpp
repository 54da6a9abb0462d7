#pragma once
// How many rows of a ranking have more points than a given number, from the ranking's points
// counted at one ranking version: a binary search instead of counting rows. Lists that are asked for
// often at one version get their counts; a list that changes between most of its reads never pays
// for them (see PointCountsCache::wantRead).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/versioned_map.hpp"

namespace quiz::store {

// Counts are built once by add() from a reading of the list; later versions come from carried(),
// which shares the counted values with the counts it starts from and keeps the writes since in a
// short sorted list of changes, folded into new counted values once it grows long. So carrying
// counts past a write costs about the length of that list, not the number of points values.
struct PointCounts {
  int64_t version = 0;
  int64_t since = 0;  // games lists: the window start the games were counted from
  int64_t rows = 0;   // rows of the list
  // A window's first games from since on, as (played_at, points), earliest first: every game
  // played before coveredUntil. The counts serve a later window start up to coveredUntil, less the
  // games of these that it no longer holds. Lists without a window: none, and coveredUntil 0.
  // Shared by carried counts until a write adds one; null: none.
  using Games = std::vector<std::pair<int64_t, int64_t>>;
  std::shared_ptr<const Games> early;
  int64_t coveredUntil = 0;
  static constexpr size_t kEarlyGames = 4096;  // at most this many early games are kept
  // The list of changes is folded into the counted values once it holds this many points values.
  static constexpr size_t kFoldAt = 256;

  // Fills the counted values from (points, rows with those points) pairs, highest points first;
  // only while building counts that nothing else shares yet.
  void add(int64_t value, int64_t count);
  // Rows with more points than p.
  int64_t greater(int64_t p) const;
  // Early games with more points than p that were played before the window start from.
  int64_t agedAbove(int64_t from, int64_t p) const;
  // These counts at version `to` after one write moved a row from the points `from` (none: a new
  // row) to the points `added`, played at playedAt (a window's row played before since is not
  // counted). nullptr when no row has the points `from`: the counts do not match the write.
  std::shared_ptr<const PointCounts> carried(int64_t to, std::optional<int64_t> from, int64_t added,
                                             int64_t playedAt) const;
  // Rows with exactly p points.
  int64_t rowsWith(int64_t p) const;
  // Points values kept in the list of changes (0 right after counting or a fold).
  size_t changes() const { return delta_.size(); }

 private:
  struct Counted {
    std::vector<int64_t> points;  // every points value counted, highest first, each once
    std::vector<int64_t> above;   // above[i]: rows with more points than points[i]
    int64_t rows = 0;
  };

  std::shared_ptr<Counted> counted_ = std::make_shared<Counted>();  // shared by carried counts, never changed then
  // Rows gained (or, below 0, lost) per points value since the counted values, highest points first,
  // none 0; deltaAbove_[i]: the sum of the changes before i (deltaAbove_ has one entry more).
  std::vector<std::pair<int64_t, int64_t>> delta_;
  std::vector<int64_t> deltaAbove_{0};
};

// The counts of each list (by the same keys as the ranking cache) and how often each list was read
// at its current version without usable counts. Shared by the request threads.
class PointCountsCache {
 public:
  explicit PointCountsCache(unsigned minReads = 16) : minReads_(minReads) {}
  std::shared_ptr<const PointCounts> find(const std::string& key) const { return counts_.find(key); }
  // Counts of an older version than those held are dropped (a slow read that a write overtook).
  void put(const std::string& key, std::shared_ptr<const PointCounts> counts) { counts_.put(key, std::move(counts)); }
  // The last counts read of a list, kept aside also when writes overtook the reading, so that the
  // writer can bring them up to its version (RankingRepo::caughtUp); taken once.
  void putRead(const std::string& key, std::shared_ptr<const PointCounts> counts);
  std::shared_ptr<const PointCounts> takeRead(const std::string& key);
  // Whether the writer could bring the list's last counts read up to date (true until it could not,
  // e.g. since another process saves too): only then are counts worth reading while saves go on.
  void setFollowed(const std::string& key, bool followed);
  bool followed(const std::string& key);
  // Notes a read of the list at version (in the period `epoch`, which a rolling window advances)
  // that had no usable counts. True, once per version and epoch, when the caller is to count the
  // list now: after as many such reads as the list's rows in thousands (as last counted), at least
  // minReads, so that counting it costs about what those reads cost without counts.
  bool wantRead(const std::string& key, int64_t version, int64_t epoch);
  void setMinReads(unsigned n);

  static constexpr size_t kMaxEntries = 4096;

 private:
  struct Demand {
    int64_t version = -1;
    int64_t epoch = -1;
    int64_t reads = 0;
    bool asked = false;
  };
  VersionedMap<PointCounts> counts_{kMaxEntries};
  std::mutex mutex_;  // guards the demand
  unsigned minReads_;
  std::unordered_map<std::string, Demand> demand_;
  std::unordered_map<std::string, std::shared_ptr<const PointCounts>> read_;  // guarded by mutex_
  std::unordered_set<std::string> unfollowed_;                                // guarded by mutex_
};

}  // namespace quiz::store
