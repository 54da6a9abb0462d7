#include "store/rankings.hpp"

#include <algorithm>

#include "store/ranking_versions.hpp"

namespace quiz::store {
namespace {

using Read = RankingRepo::Read;

// Rows of (version, player_id, name, points, played_at, arrival[, place]) from a version table
// left-joined to a list: the version of the first row, and a row per list entry (none when player_id
// is NULL).
Read readOf(const Rows& rows) {
  Read out;
  if (!rows.empty()) out.version = rows.front().integer(0);
  for (const Row& r : rows)
    if (!r.isNull(1))
      out.rows.push_back(
          {r.integer(1), r.text(2), r.integer(3), r.integer(4), r.integer(5), r.cells.size() > 6 ? r.integer(6) : 0});
  return out;
}

// A player found by uid with its own row: no row when no player has the uid, else one of
// (version, id, quiz_id, then the columns of readOf from player_id on, NULL when it has none).
struct PlayerRead {
  int64_t playerId = 0;
  std::string quizId;
  Read own;
};

std::optional<PlayerRead> playerReadOf(const Rows& rows) {
  if (rows.empty()) return std::nullopt;
  const Row& r = rows.front();
  PlayerRead out{r.integer(1), r.text(2), {r.integer(0), {}}};
  if (!r.isNull(3)) out.own.rows.push_back({r.integer(3), r.text(4), r.integer(5), r.integer(6), r.integer(7), 0});
  return out;
}

// The version of the player's quiz in the same statement as the player's row (see kRankingVersionTable).
const std::string kPlayerVersion =
    "SELECT (SELECT COALESCE(MAX(version), 0) FROM ranking_versions WHERE quiz_id = p.quiz_id) AS version, p.id, "
    "p.quiz_id, ";

std::string versioned(const std::string& list, const std::string& order) {
  return std::string("SELECT v.version, x.* FROM ") + kRankingVersionTable + " v LEFT JOIN (" + list +
         ") x ON 1 = 1" + (order.empty() ? "" : " ORDER BY " + order);
}

// A number computed in the same statement as the version: rows of (version, number).
struct Counted {
  int64_t version = 0;
  int64_t number = 0;
};

Counted countedOf(const Rows& rows) { return {rows.front().integer(0), rows.front().integer(1)}; }

const std::string kOwnTotal = versioned(
    "SELECT t.player_id, p.name, t.points, t.last_played_at, t.reached_by "
    "FROM totals t JOIN players p ON p.id = t.player_id WHERE t.quiz_id = ? AND t.group_id = ? AND t.player_id = ?",
    "");

// The caller's total with its place: the players of the bands above its band (the band width is
// the 1000 of migration 002's triggers) plus those above it inside its band.
const std::string kOwnTotalPlaced = versioned(
    "SELECT t.player_id, p.name, t.points, t.last_played_at, t.reached_by, "
    "(SELECT COALESCE(SUM(b.players), 0) FROM total_bands b "
    "  WHERE b.quiz_id = t.quiz_id AND b.group_id = t.group_id AND b.band > t.points / 1000) + "
    "(SELECT COUNT(*) FROM totals a WHERE a.quiz_id = t.quiz_id AND a.group_id = t.group_id "
    "  AND a.points > t.points AND a.points < (t.points / 1000 + 1) * 1000) + 1 AS place "
    "FROM totals t JOIN players p ON p.id = t.player_id WHERE t.quiz_id = ? AND t.group_id = ? AND t.player_id = ?",
    "");

// The player of a uid with its public total.
const std::string kOwnTotalByUid = kPlayerVersion +
    "t.player_id, p.name, t.points, t.last_played_at, t.reached_by FROM players p "
    "LEFT JOIN totals t ON t.quiz_id = p.quiz_id AND t.group_id = 0 AND t.player_id = p.id WHERE p.uid = ?";

// Equal totals in the order in which they were reached (migration 006's reached_by).
const std::string kTopTotals = versioned(
    "SELECT t.player_id, p.name, t.points, t.last_played_at, t.reached_by AS arrival "
    "FROM totals t JOIN players p ON p.id = t.player_id "
    "WHERE t.quiz_id = ? AND t.group_id = ? ORDER BY t.points DESC, t.reached_by LIMIT ?",
    "x.points DESC, x.arrival");

// Rows of (version, 0, points, players with those points).
const std::string kTotalCounts = versioned(
    "SELECT 0 AS kind, points, COUNT(*) AS n FROM totals WHERE quiz_id = ? AND group_id = ? GROUP BY points", "");

// The caller's best game played at or after a time.
const std::string kOwnBestGame = versioned(
    "SELECT s.player_id, p.name, s.points, s.played_at, s.id FROM scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.player_id = ? AND s.played_at >= ? ORDER BY s.points DESC, s.id LIMIT 1",
    "");

// The player of a uid with its best game played at or after a time.
const std::string kOwnBestGameByUid = kPlayerVersion +
    "s.player_id, p.name, s.points, s.played_at, s.id FROM players p LEFT JOIN scores s ON s.id = "
    "(SELECT b.id FROM scores b WHERE b.player_id = p.id AND b.played_at >= ? ORDER BY b.points DESC, b.id LIMIT 1) "
    "WHERE p.uid = ?";

const std::string kTopGames = versioned(
    "SELECT s.player_id, p.name, s.points, s.played_at, s.id AS arrival FROM scores s "
    "JOIN players p ON p.id = s.player_id "
    "WHERE s.quiz_id = ? AND s.played_at >= ? ORDER BY s.points DESC, s.id LIMIT ?",
    "x.points DESC, x.arrival");

// Rows of (version, 0, points, games with those points) of the games of all time.
const std::string kGameCounts = versioned(
    "SELECT 0 AS kind, points, COUNT(*) AS n FROM scores WHERE quiz_id = ? GROUP BY points", "");
// The same of the games played at or after a time, and rows of (version, 1, points, played_at) of
// the first games from that time on, at most PointCounts::kEarlyGames of them, played before a
// second time. The unary plus keeps SQLite from grouping along the index by points, which reads
// every game of the quiz, rather than reading the window's games by time and sorting them.
const std::string kWindowGameCounts = versioned(
    "SELECT 0 AS kind, +points AS points, COUNT(*) AS n FROM scores WHERE quiz_id = ? AND played_at >= ? "
    "GROUP BY +points UNION ALL "
    "SELECT 1, points, played_at FROM (SELECT points, played_at FROM scores "
    "  WHERE quiz_id = ? AND played_at >= ? AND played_at < ? ORDER BY played_at LIMIT " +
        std::to_string(PointCounts::kEarlyGames) + ") e",
    "");

// Games with more points of all time: from the bands above (the band width is the 100 of migration
// 003's triggers) and a count inside the game's band.
const std::string kGamesAbove = versioned(
    "SELECT (SELECT COALESCE(SUM(games), 0) FROM game_bands WHERE quiz_id = ? AND band > CAST(? AS BIGINT) / 100) + "
    "(SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND points > ? AND points < (CAST(? AS BIGINT) / 100 + 1) * 100) "
    "AS above",
    "");

// Games with more points played at or after a time: those of the whole hours from the first hour
// that starts at or after it, in the bands above (hours and bands of migration 004's game_hours),
// plus the games before that hour, plus those of the whole hours inside the game's band.
constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kHourBand = 1000;
const std::string kGamesAboveSince = versioned(
    "SELECT (SELECT COALESCE(SUM(games), 0) FROM game_hours WHERE quiz_id = ? AND hour >= ? AND band > ?) + "
    "(SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND played_at >= ? AND played_at < ? AND points > ?) + "
    "(SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND points / 1000 = ? AND played_at >= ? AND points > ?) AS above",
    "");

Params gamesAboveSince(const std::string& quizId, int64_t since, int64_t points) {
  int64_t hour = since > 0 ? (since + kHourMs - 1) / kHourMs : 0;  // games are never played before 1970
  int64_t band = points / kHourBand;
  return {quizId, quizId, hour, band, quizId, since, hour * kHourMs, points, quizId, band, hour * kHourMs, points};
}

// A window's counts serve for up to kCountsAgeMs after their window start (as long as their first
// games reach, see PointCounts::early). From kCountsEpochMs on they are due to be counted again,
// once per kCountsEpochMs of the window start.
constexpr int64_t kCountsEpochMs = 60 * 1000;
constexpr int64_t kCountsAgeMs = 2 * kCountsEpochMs;

bool usable(const PointCounts* counts, int64_t version, int64_t since) {
  return counts && counts->version == version && counts->since <= since && since <= counts->coveredUntil;
}

// The statement and parameters that count a games list.
struct GameCounting {
  const std::string& sql;
  Params params;
};

GameCounting gameCounting(const std::string& quizId, int64_t since) {
  if (!since) return {kGameCounts, {quizId, quizId}};
  return {kWindowGameCounts, {quizId, quizId, since, quizId, since, since + kCountsAgeMs}};
}

std::string totalsKey(const std::string& quizId, int64_t groupId) {
  return quizId + "\x1ftotals\x1f" + std::to_string(groupId);
}

std::string gamesKey(const std::string& quizId, int64_t window) {
  return quizId + "\x1fgames\x1f" + std::to_string(window);
}

// A list's first rows, best first and equal points by arrival, with one player's row replaced by (or
// joined by) its new row whose points did not fall.
std::vector<RankRow> withRow(const std::vector<RankRow>& rows, const RankRow& row, size_t limit) {
  std::vector<RankRow> out;
  out.reserve(rows.size() + 1);
  for (const RankRow& r : rows)
    if (r.playerId != row.playerId) out.push_back(r);
  auto at = std::find_if(out.begin(), out.end(), [&](const RankRow& r) {
    return r.points < row.points || (r.points == row.points && r.arrival > row.arrival);
  });
  out.insert(at, row);
  if (out.size() > limit) out.resize(limit);
  return out;
}

// A games list's rows with a new game put in (the newest, so after the games of equal points) and
// the player's name in its other games; at most `keep` rows. A game below every row of a list that
// is not whole stays out: the rows are still the list's first ones.
std::shared_ptr<const CachedRows> withGame(const CachedRows& list, const RankRow& game, size_t keep, int64_t version, size_t limit) {
  // Room for the new game, so putting it in moves the rows after it instead of copying them all.
  std::vector<RankRow> rows;
  rows.reserve(list.rows.size() + 1);
  rows.assign(list.rows.begin(), list.rows.end());
  for (RankRow& r : rows)
    if (r.playerId == game.playerId) r.name = game.name;
  auto at = std::find_if(rows.begin(), rows.end(), [&](const RankRow& r) {
    return r.points < game.points || (r.points == game.points && r.arrival > game.arrival);
  });
  bool complete = list.complete;
  if (at != rows.end() || complete) rows.insert(at, game);
  if (rows.size() > keep) {
    rows.resize(keep);
    complete = false;
  }
  return std::make_shared<const CachedRows>(version, list.since, complete, std::move(rows), limit);
}

bool holds(std::span<const RankRow> rows, int64_t playerId) {
  return std::any_of(rows.begin(), rows.end(), [&](const RankRow& r) { return r.playerId == playerId; });
}

// Reading a ranking takes a few statements; when the quiz's version moved between them the reading
// starts over, and after this many tries the last reading is answered as it is.
constexpr int kTries = 3;

}  // namespace

void RankingRepo::writesCommitting() {
  if (pendingVersions_.empty()) return;
  std::lock_guard lock(commitMutex_);
  committing_ = pendingVersions_;
  anyCommitting_.store(true, std::memory_order_release);
}

void RankingRepo::writesCommitted() {
  for (auto& [key, rows] : pending_) cache_.put(key, std::move(rows));
  pending_.clear();
  for (auto& [key, counts] : pendingCounts_) counts_.put(key, std::move(counts));
  pendingCounts_.clear();
  pendingVersions_.clear();
  writesRolledBack();
}

void RankingRepo::writesRolledBack() {
  pending_.clear();
  if (!pendingVersions_.empty()) savedGames_.clear();  // the versions saved may be taken again
  pendingCounts_.clear();
  pendingVersions_.clear();
  if (!anyCommitting_.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(commitMutex_);
    committing_.clear();
    anyCommitting_.store(false, std::memory_order_release);
  }
  commitDone_.notify_all();
}

bool RankingRepo::awaitCommit(const std::string& quizId, int64_t version) const {
  if (!anyCommitting_.load(std::memory_order_acquire)) return false;
  std::unique_lock lock(commitMutex_);
  auto under = [&] {
    auto it = committing_.find(quizId);
    return it != committing_.end() && it->second == version;
  };
  if (!under()) return false;
  commitDone_.wait(lock, [&] { return !under(); });
  return true;
}

std::shared_ptr<const PointCounts> RankingRepo::countsBefore(const std::string& key, int64_t version) const {
  auto it = pendingCounts_.find(key);
  auto before = it != pendingCounts_.end() ? it->second : counts_.find(key);
  return before && before->version == version - 1 ? before : nullptr;
}

std::shared_ptr<const CachedRows> RankingRepo::topTotals(Connection& c, const std::string& quizId, int64_t groupId,
                                                         int limit, int64_t version) {
  std::string key = totalsKey(quizId, groupId);
  auto cached = cache_.find(key);
  if (cached && cached->version < version && awaitCommit(quizId, version)) cached = cache_.find(key);
  // Newer than the version read: a commit came since, and the caller reads its row again.
  if (cached && cached->version >= version) return cached;
  Read top = readOf(c.query(kTopTotals, {quizId, quizId, groupId, int64_t(limit)}));
  auto entry = std::make_shared<const CachedRows>(top.version, 0, true, std::move(top.rows), size_t(limit));
  cache_.put(key, entry);
  return entry;
}

std::shared_ptr<const CachedRows> RankingRepo::topGames(Connection& c, const std::string& quizId, int64_t window,
                                                        int64_t since, int limit, int64_t version) {
  std::string key = gamesKey(quizId, window);
  auto cached = cache_.find(key);
  if (cached && cached->version < version && awaitCommit(quizId, version)) cached = cache_.find(key);
  // Newer than the version read: a commit came since, and the caller reads its row again.
  if (cached && cached->version > version && since >= cached->since &&
      std::none_of(cached->rows.begin(), cached->rows.end(), [&](const RankRow& r) { return r.playedAt < since; }))
    return cached;
  if (cached && cached->version == version && since >= cached->since) {
    // Games that left the window since the list was read are dropped; the rest are still its
    // first games while enough remain, or while they were all there were.
    auto aged = [&](const RankRow& r) { return r.playedAt < since; };
    if (std::none_of(cached->rows.begin(), cached->rows.end(), aged)) return cached;
    std::vector<RankRow> rows;
    std::remove_copy_if(cached->rows.begin(), cached->rows.end(), std::back_inserter(rows), aged);
    if (rows.size() >= size_t(limit) || cached->complete) {
      auto entry = std::make_shared<const CachedRows>(version, since, cached->complete, std::move(rows), size_t(limit));
      cache_.put(key, entry);
      return entry;
    }
  }
  // Twice the rows shown, so the list stays whole from the cache while its oldest games leave the window.
  int64_t read = 2 * int64_t(limit);
  Read top = readOf(c.query(kTopGames, {quizId, quizId, since, read}));
  bool complete = int64_t(top.rows.size()) < read;
  auto entry = std::make_shared<const CachedRows>(top.version, since, complete, std::move(top.rows), size_t(limit));
  cache_.put(key, entry);
  return entry;
}

std::shared_ptr<const PointCounts> RankingRepo::caughtUp(const std::string& quizId, const std::string& key,
                                                       int64_t version, const PointCounts* held) {
  auto counts = counts_.takeRead(key);
  if (!counts) return nullptr;
  if (counts->version >= version - 1) {  // at version - 1 they are cached as read
    counts_.setFollowed(key, true);
    return nullptr;
  }
  auto it = savedGames_.find(quizId);
  const auto* log = it == savedGames_.end() ? nullptr : &it->second;
  bool covered = log && !log->empty() && log->front().version <= counts->version + 1 && log->back().version == version - 1;
  counts_.setFollowed(key, covered);
  if (!covered || (held && held->since >= counts->since)) return nullptr;
  for (auto g = log->begin() + (counts->version + 1 - log->front().version); g != log->end(); ++g)
    counts = counts->carried(g->version, std::nullopt, g->points, g->playedAt);
  return counts;
}

void RankingRepo::countWhenDue(const std::string& key, int64_t version, int64_t since, int64_t epoch,
                               const std::string& sql, Params params, int64_t servesFor) {
  if (counts_.wantRead(key, version, epoch)) reader_.read(key, sql, std::move(params), since, servesFor);
}

int64_t RankingRepo::totalCountsVersion(const std::string& quizId, int64_t groupId) const {
  auto counts = counts_.find(totalsKey(quizId, groupId));
  return counts ? counts->version : 0;
}

int64_t RankingRepo::gameCountsVersion(const std::string& quizId, int64_t window) const {
  auto counts = counts_.find(gamesKey(quizId, window));
  return counts ? counts->version : 0;
}

void RankingRepo::countAhead(const std::string& quizId, const std::vector<int64_t>& windows, int64_t now) {
  reader_.read(totalsKey(quizId, 0), kTotalCounts, {quizId, quizId, int64_t(0)}, 0, 0);
  for (int64_t window : windows) {
    int64_t since = window ? now - window : 0;
    GameCounting counting = gameCounting(quizId, since);
    reader_.read(gamesKey(quizId, window), counting.sql, std::move(counting.params), since, since ? kCountsAgeMs : 0);
  }
}

Ranking RankingRepo::totals(const std::string& quizId, int64_t groupId, int limit, std::optional<int64_t> caller) {
  auto c = pool_.acquire();
  Read own = readOf(c->query(kOwnTotal, {quizId, quizId, groupId, caller.value_or(0)}));
  return totalsFrom(*c, quizId, groupId, limit, caller, std::move(own));
}

std::optional<PlayerRanking> RankingRepo::totalsOf(const std::string& uid, int limit) {
  auto c = pool_.acquire();
  auto read = playerReadOf(c->query(kOwnTotalByUid, {uid}));
  if (!read) return std::nullopt;
  return PlayerRanking{read->playerId, totalsFrom(*c, read->quizId, 0, limit, read->playerId, std::move(read->own))};
}

Ranking RankingRepo::totalsFrom(Connection& c, const std::string& quizId, int64_t groupId, int limit,
                                std::optional<int64_t> caller, Read own) {
  std::string key = totalsKey(quizId, groupId);
  for (int tries = 1;; ++tries) {
    bool last = tries == kTries;
    if (tries > 1) own = readOf(c.query(kOwnTotal, {quizId, quizId, groupId, caller.value_or(0)}));
    Ranking out{topTotals(c, quizId, groupId, limit, own.version), std::nullopt};
    if (out.list->version != own.version && !last) continue;
    if (!caller || own.rows.empty() || holds(out.top(), *caller)) return out;
    RankRow row = own.rows.front();
    auto counts = counts_.find(key);
    if (counts && counts->version < own.version && awaitCommit(quizId, own.version)) counts = counts_.find(key);
    if (usable(counts.get(), own.version, 0)) {
      row.place = counts->greater(row.points) + 1;
    } else {
      countWhenDue(key, own.version, 0, 0, kTotalCounts, {quizId, quizId, groupId}, 0);
      Read placed = readOf(c.query(kOwnTotalPlaced, {quizId, quizId, groupId, *caller}));
      if ((placed.version != own.version || placed.rows.empty()) && !last) continue;
      if (placed.rows.empty()) return out;
      row = placed.rows.front();
    }
    out.caller = row;
    return out;
  }
}

void RankingRepo::carryForward(Connection& c, const std::string& quizId, int64_t groupId, int limit,
                               const SavedTotal& saved, const std::vector<int64_t>& windows) {
  pendingVersions_[quizId] = saved.version;
  // The counts need no arrival.
  for (int64_t window : windows) {
    std::string key = gamesKey(quizId, window);
    auto counts = countsBefore(key, saved.version);
    if (auto read = caughtUp(quizId, key, saved.version, counts.get())) counts = read;
    if (counts)
      if (auto next = counts->carried(saved.version, std::nullopt, saved.game.points, saved.game.playedAt))
        pendingCounts_[key] = next;
  }
  // A save that carries both a group's ranking and the public one is one game, logged once.
  auto& log = savedGames_[quizId];
  if (log.empty() || log.back().version != saved.version) {
    if (!log.empty() && log.back().version != saved.version - 1) log.clear();
    log.push_back({saved.version, saved.game.points, saved.game.playedAt});
    if (log.size() > kLoggedGames) log.pop_front();
  }
  if (saved.game.arrival) {
    for (int64_t window : windows) {
      std::string key = gamesKey(quizId, window);
      auto it = pending_.find(key);
      auto before = it != pending_.end() ? it->second : cache_.find(key);
      if (!before || before->version != saved.version - 1) continue;
      pending_[key] = withGame(*before, saved.game, 2 * size_t(limit), saved.version, size_t(limit));
    }
  }
  std::string key = totalsKey(quizId, groupId);
  if (auto counts = countsBefore(key, saved.version)) {
    // The saver had a total before this save when the total is not the game's points alone; when it
    // is, the total before was 0 or there was none: none when no total was 0, else when the saver has
    // no other game in this ranking.
    bool had = saved.row.points != saved.game.points;
    if (!had && counts->rowsWith(0) > 0) {
      std::string sql = "SELECT COUNT(*) FROM (SELECT 1 FROM scores WHERE player_id = ?";
      Params params{saved.row.playerId};
      if (groupId) {
        sql += " AND group_id = ?";
        params.push_back(groupId);
      }
      had = c.query(sql + " LIMIT 2) o", params).front().integer(0) > 1;
    }
    std::optional<int64_t> from;
    if (had) from = saved.row.points - saved.game.points;
    if (auto next = counts->carried(saved.version, from, saved.row.points, 0)) pendingCounts_[key] = next;
  }
  auto it = pending_.find(key);
  auto before = it != pending_.end() ? it->second : cache_.find(key);
  if (before && before->version == saved.version - 1) {
    pending_[key] = std::make_shared<const CachedRows>(saved.version, 0, true,
                                                       withRow(before->rows, saved.row, size_t(limit)), size_t(limit));
    return;
  }
  Read top = readOf(c.query(kTopTotals, {quizId, quizId, groupId, int64_t(limit)}));
  pending_[key] = std::make_shared<const CachedRows>(top.version, 0, true, std::move(top.rows), size_t(limit));
}

std::optional<Ranking> RankingRepo::saved(const std::string& quizId, int64_t groupId, const SavedTotal& saved) const {
  std::string key = totalsKey(quizId, groupId);
  auto list = pending_.find(key);
  if (list == pending_.end() || list->second->version != saved.version) return std::nullopt;
  Ranking out{list->second, std::nullopt};
  if (holds(out.top(), saved.row.playerId)) return out;
  auto counts = pendingCounts_.find(key);
  if (counts == pendingCounts_.end() || counts->second->version != saved.version) return std::nullopt;
  out.caller = saved.row;
  out.caller->place = counts->second->greater(saved.row.points) + 1;
  return out;
}

Ranking RankingRepo::games(const std::string& quizId, int64_t window, int64_t now, int limit, int64_t caller) {
  int64_t since = window ? now - window : 0;
  auto c = pool_.acquire();
  Read own = readOf(c->query(kOwnBestGame, {quizId, caller, since}));
  return gamesFrom(*c, quizId, window, since, limit, caller, std::move(own));
}

std::optional<PlayerRanking> RankingRepo::gamesOf(const std::string& uid, int64_t window, int64_t now, int limit) {
  int64_t since = window ? now - window : 0;
  auto c = pool_.acquire();
  auto read = playerReadOf(c->query(kOwnBestGameByUid, {since, uid}));
  if (!read) return std::nullopt;
  return PlayerRanking{read->playerId,
                       gamesFrom(*c, read->quizId, window, since, limit, read->playerId, std::move(read->own))};
}

Ranking RankingRepo::gamesFrom(Connection& c, const std::string& quizId, int64_t window, int64_t since, int limit,
                               int64_t caller, Read own) {
  std::string key = gamesKey(quizId, window);
  for (int tries = 1;; ++tries) {
    bool last = tries == kTries;
    if (tries > 1) own = readOf(c.query(kOwnBestGame, {quizId, caller, since}));
    // Counts are used only at the version of the caller's row, so they may be found after it was read.
    auto counts = counts_.find(key);
    Ranking out{topGames(c, quizId, window, since, limit, own.version), std::nullopt};
    if (out.list->version != own.version && !last) continue;
    // Found before the own row was read: the commit that topGames waited for may have brought newer.
    if (counts && counts->version < own.version) counts = counts_.find(key);
    if (own.rows.empty() || holds(out.top(), caller)) return out;
    RankRow row = own.rows.front();
    // Counts read while saves go on are brought up to date by the writer (caughtUp), so the reads
    // that ask for them need not come at one version: once per minute of the window start, or per
    // kLoggedGames saves of a list without a window. Unless the writer could not do that last time.
    auto recount = [&] {
      GameCounting counting = gameCounting(quizId, since);
      int64_t epoch = since ? since / kCountsEpochMs : own.version / int64_t(kLoggedGames);
      countWhenDue(key, counts_.followed(key) ? 0 : own.version, since, epoch, counting.sql,
                   std::move(counting.params), since ? kCountsAgeMs : 0);
    };
    if (usable(counts.get(), own.version, since)) {
      row.place = counts->greater(row.points) - counts->agedAbove(since, row.points) + 1;
      // Counted again while these still serve, so that newer counts are there when these age out.
      if (since - counts->since > kCountsEpochMs) recount();
    } else {
      recount();
      Counted above = countedOf(since ? c.query(kGamesAboveSince, gamesAboveSince(quizId, since, row.points))
                                      : c.query(kGamesAbove, {quizId, quizId, row.points, quizId, row.points,
                                                              row.points}));
      if (above.version != own.version && !last) continue;
      row.place = above.number + 1;
    }
    out.caller = row;
    return out;
  }
}

std::vector<RankRow> RankingRepo::ownGames(int64_t playerId, int limit) {
  std::vector<RankRow> out;
  for (const Row& r : pool_.acquire()->query(
           "SELECT s.player_id, p.name, s.points, s.played_at, s.id FROM scores s JOIN players p ON p.id = s.player_id "
           "WHERE s.player_id = ? ORDER BY s.points DESC, s.id LIMIT ?",
           {playerId, int64_t(limit)}))
    out.push_back({r.integer(0), r.text(1), r.integer(2), r.integer(3), r.integer(4), 0});
  return out;
}

}  // namespace quiz::store
