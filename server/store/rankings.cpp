#include "store/rankings.hpp"

#include <algorithm>

#include "store/ranking_versions.hpp"

namespace quiz::store {
namespace {

// Rows of (version, player_id, name, points, played_at, arrival[, place]) from a version table
// left-joined to a list: the version of the first row, and a row per list entry (none when player_id
// is NULL).
struct Read {
  int64_t version = 0;
  std::vector<RankRow> rows;
};

Read readOf(const Rows& rows) {
  Read out;
  if (!rows.empty()) out.version = rows.front().integer(0);
  for (const Row& r : rows)
    if (!r.isNull(1))
      out.rows.push_back(
          {r.integer(1), r.text(2), r.integer(3), r.integer(4), r.integer(5), r.cells.size() > 6 ? r.integer(6) : 0});
  return out;
}

std::string versioned(const std::string& list, const std::string& order) {
  return std::string("SELECT v.version, x.* FROM ") + kRankingVersionTable + " v LEFT JOIN (" + list +
         ") x ON 1 = 1" + (order.empty() ? "" : " ORDER BY " + order);
}

// The caller's total with its place: the players of the bands above its band (the band width is
// the 1000 of migration 002's triggers) plus those above it inside its band.
const std::string kOwnTotal = versioned(
    "SELECT t.player_id, p.name, t.points, t.last_played_at, t.reached_by, "
    "(SELECT COALESCE(SUM(b.players), 0) FROM total_bands b "
    "  WHERE b.quiz_id = t.quiz_id AND b.group_id = t.group_id AND b.band > t.points / 1000) + "
    "(SELECT COUNT(*) FROM totals a WHERE a.quiz_id = t.quiz_id AND a.group_id = t.group_id "
    "  AND a.points > t.points AND a.points < (t.points / 1000 + 1) * 1000) + 1 AS place "
    "FROM totals t JOIN players p ON p.id = t.player_id WHERE t.quiz_id = ? AND t.group_id = ? AND t.player_id = ?",
    "");

// Equal totals in the order in which they were reached (migration 006's reached_by).
const std::string kTopTotals = versioned(
    "SELECT t.player_id, p.name, t.points, t.last_played_at, t.reached_by AS arrival "
    "FROM totals t JOIN players p ON p.id = t.player_id "
    "WHERE t.quiz_id = ? AND t.group_id = ? ORDER BY t.points DESC, t.reached_by LIMIT ?",
    "x.points DESC, x.arrival");

const std::string kOwnBestGame = versioned(
    "SELECT s.player_id, p.name, s.points, s.played_at, s.id FROM scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.player_id = ? AND s.played_at >= ? ORDER BY s.points DESC, s.id LIMIT 1",
    "");

const std::string kTopGames = versioned(
    "SELECT s.player_id, p.name, s.points, s.played_at, s.id AS arrival FROM scores s "
    "JOIN players p ON p.id = s.player_id "
    "WHERE s.quiz_id = ? AND s.played_at >= ? ORDER BY s.points DESC, s.id LIMIT ?",
    "x.points DESC, x.arrival");

// Games with more points of all time: from the bands above (the band width is the 100 of migration
// 003's triggers) and a count inside the game's band.
const char* const kGamesAbove =
    "SELECT (SELECT COALESCE(SUM(games), 0) FROM game_bands WHERE quiz_id = ? AND band > CAST(? AS BIGINT) / 100) + "
    "(SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND points > ? AND points < (CAST(? AS BIGINT) / 100 + 1) * 100)";

// Games with more points played at or after a time: those of the whole hours from the first hour
// that starts at or after it, in the bands above (hours and bands of migration 004's game_hours),
// plus the games before that hour, plus those of the whole hours inside the game's band.
constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kHourBand = 1000;
const char* const kGamesAboveSince =
    "SELECT (SELECT COALESCE(SUM(games), 0) FROM game_hours WHERE quiz_id = ? AND hour >= ? AND band > ?) + "
    "(SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND played_at >= ? AND played_at < ? AND points > ?) + "
    "(SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND points / 1000 = ? AND played_at >= ? AND points > ?)";

Params gamesAboveSince(const std::string& quizId, int64_t since, int64_t points) {
  int64_t hour = since > 0 ? (since + kHourMs - 1) / kHourMs : 0;  // games are never played before 1970
  int64_t band = points / kHourBand;
  return {quizId, hour, band, quizId, since, hour * kHourMs, points, quizId, band, hour * kHourMs, points};
}

std::string totalsKey(const std::string& quizId, int64_t groupId) {
  return quizId + "\x1ftotals\x1f" + std::to_string(groupId);
}

// A list's first rows, best first and equal points by arrival, with one player's row replaced by (or
// joined by) its new row whose points did not fall.
std::vector<RankRow> withRow(const std::vector<RankRow>& rows, const RankRow& row, size_t limit) {
  std::vector<RankRow> out;
  for (const RankRow& r : rows)
    if (r.playerId != row.playerId) out.push_back(r);
  auto at = std::find_if(out.begin(), out.end(), [&](const RankRow& r) {
    return r.points < row.points || (r.points == row.points && r.arrival > row.arrival);
  });
  out.insert(at, row);
  if (out.size() > limit) out.resize(limit);
  return out;
}

bool holds(const std::vector<RankRow>& rows, int64_t playerId) {
  return std::any_of(rows.begin(), rows.end(), [&](const RankRow& r) { return r.playerId == playerId; });
}

// The cached rows of a list read at this version that are still played since then, when they are
// enough for its first limit rows; nullopt when the list must be read again.
std::optional<std::vector<RankRow>> fromCache(const CachedRows* e, int64_t version, int64_t since, size_t limit) {
  if (!e || e->version != version || since < e->since) return std::nullopt;
  std::vector<RankRow> rows;
  for (const RankRow& r : e->rows)
    if (r.playedAt >= since && rows.size() < limit) rows.push_back(r);
  if (rows.size() < limit && !e->complete) return std::nullopt;
  return rows;
}

}  // namespace

void RankingRepo::writesCommitted() {
  for (auto& [key, rows] : pending_) cache_.put(key, std::move(rows));
  pending_.clear();
}

void RankingRepo::writesRolledBack() { pending_.clear(); }

Ranking RankingRepo::totals(const std::string& quizId, int64_t groupId, int limit, std::optional<int64_t> caller) {
  auto c = pool_.acquire();
  Read own = readOf(c->query(kOwnTotal, {quizId, quizId, groupId, caller.value_or(0)}));
  std::string key = totalsKey(quizId, groupId);
  auto cached = cache_.find(key);
  Ranking out;
  if (cached && cached->version == own.version) {
    out.top = cached->rows;
  } else {
    Read top = readOf(c->query(kTopTotals, {quizId, quizId, groupId, int64_t(limit)}));
    out.top = top.rows;
    cache_.put(key, std::make_shared<CachedRows>(CachedRows{top.version, 0, true, std::move(top.rows)}));
  }
  if (caller && !own.rows.empty() && !holds(out.top, *caller)) out.caller = own.rows.front();
  return out;
}

void RankingRepo::carryForward(Connection& c, const std::string& quizId, int64_t groupId, int limit,
                               const SavedTotal& saved) {
  std::string key = totalsKey(quizId, groupId);
  auto it = pending_.find(key);
  auto before = it != pending_.end() ? it->second : cache_.find(key);
  if (before && before->version == saved.version - 1) {
    pending_[key] = std::make_shared<CachedRows>(
        CachedRows{saved.version, 0, true, withRow(before->rows, saved.row, size_t(limit))});
    return;
  }
  Read top = readOf(c.query(kTopTotals, {quizId, quizId, groupId, int64_t(limit)}));
  pending_[key] = std::make_shared<CachedRows>(CachedRows{top.version, 0, true, std::move(top.rows)});
}

Ranking RankingRepo::games(const std::string& quizId, int64_t window, int64_t now, int limit, int64_t caller) {
  int64_t since = window ? now - window : 0;
  auto c = pool_.acquire();
  Read own = readOf(c->query(kOwnBestGame, {quizId, caller, since}));
  std::string key = quizId + "\x1fgames\x1f" + std::to_string(window);
  auto cached = cache_.find(key);
  Ranking out;
  if (auto hit = fromCache(cached.get(), own.version, since, size_t(limit))) {
    out.top = std::move(*hit);
  } else {
    // Twice the rows shown, so the list stays whole from the cache while its oldest games leave the window.
    int64_t read = 2 * int64_t(limit);
    Read top = readOf(c->query(kTopGames, {quizId, quizId, since, read}));
    bool complete = int64_t(top.rows.size()) < read;
    out.top.assign(top.rows.begin(), top.rows.begin() + std::min(top.rows.size(), size_t(limit)));
    cache_.put(key, std::make_shared<CachedRows>(CachedRows{top.version, since, complete, std::move(top.rows)}));
  }
  if (!own.rows.empty() && !holds(out.top, caller)) {
    RankRow row = own.rows.front();
    row.place = (since ? c->query(kGamesAboveSince, gamesAboveSince(quizId, since, row.points))
                       : c->query(kGamesAbove, {quizId, row.points, quizId, row.points, row.points}))
                    .front()
                    .integer(0) +
                1;
    out.caller = row;
  }
  return out;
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
