#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/counts_reader.hpp"
#include "store/point_counts.hpp"
#include "store/pool.hpp"
#include "store/ranking_cache.hpp"
#include "store/types.hpp"

namespace quiz::store {

// A ranking's first rows, and the caller's row with its place when the caller has a row that is not
// among them. The rows are shared with the cache and never change.
struct Ranking {
  std::shared_ptr<const CachedRows> list;
  std::optional<RankRow> caller;
  std::span<const RankRow> top() const { return {list->rows.data(), list->shown}; }
};

// A ranking asked for by a player's uid, and the player's id.
struct PlayerRanking {
  int64_t playerId = 0;
  Ranking ranking;
};

// Read side of the rankings. Lists come best first; of equal points the one that arrived first (the
// game, or the score that reached the total) comes first; a place is 1 + the rows with more points.
// The first rows come from this process's cache while the quiz's ranking version is unchanged, and
// so do a list's counts of points that give a caller's place; every answer is as current as the
// database.
class RankingRepo {
 public:
  explicit RankingRepo(Pool& pool) : pool_(pool), reader_(pool, counts_) {}
  // Players by the sum of their scores; groupId 0 is the public ranking.
  Ranking totals(const std::string& quizId, int64_t groupId, int limit, std::optional<int64_t> caller);
  // The public ranking of the quiz of the player with the uid, for that player; the player is found
  // in the same statement as its row. nullopt when no player has the uid.
  std::optional<PlayerRanking> totalsOf(const std::string& uid, int limit);
  // On the writer's thread, inside the transaction of a save into this ranking (c is its connection,
  // which sees the save's version): the ranking's first rows at the save's version, made from those
  // cached at the version before with the saved row put in (the save changed no other row), or read
  // on c. They are held back until the transaction's end (below), so the answer read after the commit,
  // and every read at that version, finds them cached.
  // The games lists of the windows (ms, 0: all time) cached at the version before are carried
  // forward alike, with the saved game put in and the saver's new name in its other games; the
  // others are left to be read again.
  // The lists' counts of points at the version before are carried forward with them (the saver's
  // total moved from its old points to its new ones, the saved game added), so places stay a binary
  // search under steady writes; counts at any other version are left to be counted again.
  void carryForward(Connection& c, const std::string& quizId, int64_t groupId, int limit, const SavedTotal& saved,
                    const std::vector<int64_t>& windows = {});
  // On the writer's thread, right after carryForward for the same save: the ranking as the save
  // left it, at its version, from what the transaction holds back: its first rows and, when the
  // saver is not among them, the saver's row with its place from the carried counts. nullopt when
  // the counts were not carried (the answer is then read after the commit). Exact with several
  // processes as the transaction holds the quiz's version.
  std::optional<Ranking> saved(const std::string& quizId, int64_t groupId, const SavedTotal& saved) const;
  // The writer's hooks, on its thread: its transaction committed, and the lists its saves carried
  // forward or read become this process's cache; or it was rolled back, and they are dropped.
  void writesCommitted();
  void writesRolledBack();
  // The writer's hook right before it commits: until committed or rolled back, a request that sees
  // a quiz at the version the transaction carried it to, while the cache is older, waits for the
  // commit's lists instead of reading them again (its reading comes between the commit and the hook).
  void writesCommitting();
  // Single games played at or after now - window (window 0: all time); the caller's row is the
  // caller's best game among them.
  Ranking games(const std::string& quizId, int64_t window, int64_t now, int limit, int64_t caller);
  // Likewise for the player with the uid, found in the same statement as its best game.
  std::optional<PlayerRanking> gamesOf(const std::string& uid, int64_t window, int64_t now, int limit);
  // The player's own games.
  std::vector<RankRow> ownGames(int64_t playerId, int limit);

  // A list's points are counted once it was read this often without usable counts (and at least
  // once per thousand of its rows), 16 unless set: a summed ranking at one version, a games list in
  // one minute of its window start (or kLoggedGames saves without a window), since the writer brings
  // counts that saves overtook up to date. The counting runs on a thread of its own; drainCounts()
  // returns once every counting begun so far is done; between holdCounts() and releaseCounts() the
  // counts read are kept back.
  void setCountAfterReads(unsigned reads) { counts_.setMinReads(reads); }
  void drainCounts() { reader_.drain(); }
  void holdCounts() { reader_.hold(); }
  void releaseCounts() { reader_.release(); }
  // The ranking version that a summed ranking's or a games list's (window in ms, 0: all time) counts
  // of points are at; 0 when it has none.
  int64_t totalCountsVersion(const std::string& quizId, int64_t groupId) const;
  int64_t gameCountsVersion(const std::string& quizId, int64_t window) const;
  // Has the public ranking and the games of the windows (0: all time) counted now, as they are,
  // so that their first requests find counts.
  void countAhead(const std::string& quizId, const std::vector<int64_t>& windows, int64_t now);

  // Rows read with the quiz's ranking version in the same statement.
  struct Read {
    int64_t version = 0;
    std::vector<RankRow> rows;
  };

 private:
  // The rankings from the first reading of the caller's row and the version (own); a reading that
  // another writer came between is read again.
  Ranking totalsFrom(Connection& c, const std::string& quizId, int64_t groupId, int limit,
                     std::optional<int64_t> caller, Read own);
  Ranking gamesFrom(Connection& c, const std::string& quizId, int64_t window, int64_t since, int limit,
                    int64_t caller, Read own);
  std::shared_ptr<const CachedRows> topTotals(Connection& c, const std::string& quizId, int64_t groupId, int limit,
                                              int64_t version);
  std::shared_ptr<const CachedRows> topGames(Connection& c, const std::string& quizId, int64_t window, int64_t since,
                                             int limit, int64_t version);
  // The list's counts at the version before, as carryForward holds them back or as cached; nullptr
  // when there are none at that version.
  std::shared_ptr<const PointCounts> countsBefore(const std::string& key, int64_t version) const;
  // The counts last read of a games list brought up to the version before `version` through the
  // games saved since their reading, when they start later than `held` (the counts the writer
  // would carry); nullptr when there are none, or when a change other than this writer's saves came
  // between.
  std::shared_ptr<const PointCounts> caughtUp(const std::string& quizId, const std::string& key, int64_t version,
                                              const PointCounts* held);
  // Has the list counted at version when that is due.
  void countWhenDue(const std::string& key, int64_t version, int64_t since, int64_t epoch, const std::string& sql,
                    Params params, int64_t servesFor);

  // Whether this process's writer is committing the quiz at the version (the transaction carried
  // its lists there); if so waits until that commit's lists are cached or the commit failed, and
  // returns true.
  bool awaitCommit(const std::string& quizId, int64_t version) const;

  Pool& pool_;
  RankingCache cache_;
  PointCountsCache counts_;
  CountsReader reader_;  // after counts_, which it fills
  // Lists read or carried forward inside the writer's open transaction; the writer's thread only.
  std::unordered_map<std::string, std::shared_ptr<const CachedRows>> pending_;
  std::unordered_map<std::string, std::shared_ptr<const PointCounts>> pendingCounts_;
  std::unordered_map<std::string, int64_t> pendingVersions_;  // quiz -> version carried to; writer only
  // The games this writer saved per quiz, one per version, at consecutive versions (the newest
  // kLoggedGames); what counts read at an older version lack. The writer's thread only.
  struct LoggedGame {
    int64_t version, points, playedAt;
  };
  static constexpr size_t kLoggedGames = 1 << 16;
  std::unordered_map<std::string, std::deque<LoggedGame>> savedGames_;
  // The versions of the commit under way, if any.
  mutable std::mutex commitMutex_;
  mutable std::condition_variable commitDone_;
  std::unordered_map<std::string, int64_t> committing_;
  std::atomic<bool> anyCommitting_{false};
};

}  // namespace quiz::store
