#include "store/scores.hpp"

#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "store/players.hpp"
#include "store/ranking_versions.hpp"

namespace quiz::store {
namespace {

// Adds a saved score to a total; returns the total's points and the score that reached them (a score
// of 0 points leaves the total's arrival as it was). Read back by its key rather than with RETURNING,
// which SQLite answers through a temporary table opened and closed for every statement.
std::pair<int64_t, int64_t> addToTotal(Connection& c, const std::string& quizId, int64_t groupId, int64_t playerId,
                                       int64_t points, int64_t now, int64_t scoreId) {
  c.query("INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at, reached_by) "
          "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET "
          "points = totals.points + excluded.points, last_played_at = excluded.last_played_at, "
          "reached_by = CASE WHEN excluded.points > 0 THEN excluded.reached_by ELSE totals.reached_by END",
          {quizId, groupId, playerId, points, now, scoreId});
  Row r = c.query("SELECT points, reached_by FROM totals WHERE quiz_id = ? AND group_id = ? AND player_id = ?",
                  {quizId, groupId, playerId})
              .front();
  return {r.integer(0), r.integer(1)};
}

// What the earlier saved submissions of the player say of s: the one it repeats, if any, and whether
// the player's last saved game is too recent or the day is full. One statement for both checks.
struct Earlier {
  std::optional<Repeated> repeat;
  bool otherBody = false;  // the saved submission of the same key had another value, checksum or group
  bool tooFast = false;
};

// The latest saved submission of the player with the same key (or value digest) since a time, as
// (group * 2 + registered) * 2 + whether it differs from the new one (group 0 for none).
std::string repeatSql(const char* same, const char* differs) {
  return std::string("SELECT (COALESCE(group_id, 0) * 2 + registered) * 2 + ") + differs +
         " FROM submissions WHERE player_id = ? AND " + same + " = ? AND saved_at >= ? ORDER BY id DESC LIMIT 1";
}

// The player's saved games since a time: the latest one's time and their number.
const std::string kPaceSql = "MAX(saved_at), COUNT(*) FROM submissions WHERE player_id = ? AND saved_at >= ?";

Earlier earlierOf(Connection& c, const NewScore& s, const SubmissionRules& rules) {
  // A key is the submission's own: the same key with another value, checksum or group differs.
  static const std::string byKey =
      "SELECT (" + repeatSql("idem_key", "(value_digest <> ? OR COALESCE(group_id, 0) <> ?)") + ")";
  static const std::string byValue = "SELECT (" + repeatSql("value_digest", "0") + ")";
  bool repeat = s.key ? rules.keysSince != 0 : rules.repeatsSince != 0;
  bool pace = rules.lastGameAfter || rules.gamesPerDay;
  if (!repeat && !pace) return {};
  Params params;
  if (repeat) {
    if (s.key) params = {s.valueDigest, s.groupId.value_or(0), s.player.id, *s.key, rules.keysSince};
    else params = {s.player.id, s.valueDigest, rules.repeatsSince};
  }
  if (pace) {
    params.push_back(s.player.id);
    params.push_back(rules.gamesPerDay ? rules.daySince : rules.lastGameAfter);
  }
  std::string sql = repeat ? (s.key ? byKey : byValue) : "SELECT NULL";
  if (pace) sql += ", " + kPaceSql;
  const Row r = c.query(sql, params).front();
  Earlier out;
  if (!r.isNull(0)) {
    const int64_t saved = r.integer(0) / 2;
    out.repeat = Repeated{saved / 2, saved % 2 != 0};
    out.otherBody = r.integer(0) % 2 != 0;
  }
  if (pace) {
    out.tooFast = (rules.lastGameAfter && !r.isNull(1) && r.integer(1) > rules.lastGameAfter) ||
                  (rules.gamesPerDay && r.integer(2) >= rules.gamesPerDay);
  }
  return out;
}

}  // namespace

SaveResult ScoreRepo::save(const NewScore& s, SavedTotal* saved, const SubmissionRules& rules, Repeated* repeated) {
  auto c = pool_.acquire();
  Transaction tx(*c, true);
  SaveResult result = saveIn(*c, s, saved, rules, repeated);
  if (result == SaveResult::Saved) tx.commit();
  return result;
}

namespace {

SaveResult outcomeOf(int64_t code) {
  switch (code) {
    case 1: return SaveResult::NameTaken;
    case 2: return SaveResult::Repeated;
    case 3: return SaveResult::TooFast;
    case 4: return SaveResult::GroupGone;
    case 5: return SaveResult::KeyReused;
  }
  return SaveResult::Saved;
}

nlohmann::json orNull(const std::optional<std::string>& s) { return s ? nlohmann::json(*s) : nlohmann::json(); }
nlohmann::json keyOrNull(const std::string& key) { return key.empty() ? nlohmann::json() : nlohmann::json(key); }

}  // namespace

size_t ScoreRepo::saveAllIn(Connection& c, const std::vector<BatchedSave*>& saves) {
  // The database's function writes each total once per call, so a player's second save starts the next.
  std::unordered_set<int64_t> players;
  nlohmann::json batch = nlohmann::json::array();
  size_t n = 0;
  for (; n < saves.size() && players.insert(saves[n]->score->player.id).second; ++n) {
    const NewScore& s = *saves[n]->score;
    const SubmissionRules& r = saves[n]->rules;
    batch.push_back({{"quiz", s.player.quizId}, {"player", s.player.id}, {"name", s.name},
                     {"skeleton", keyOrNull(s.nameKeys.skeleton)}, {"folded", keyOrNull(s.nameKeys.foldedSkeleton)},
                     {"points", s.points}, {"grp", s.groupId ? nlohmann::json(*s.groupId) : nlohmann::json()},
                     {"email", orNull(s.email)}, {"now", s.now}, {"key", orNull(s.key)}, {"digest", s.valueDigest},
                     {"keys_since", r.keysSince}, {"repeats_since", r.repeatsSince},
                     {"last_game_after", r.lastGameAfter}, {"day_since", r.daySince},
                     {"games_per_day", r.gamesPerDay}});
  }
  const Rows rows = c.query("SELECT * FROM quiz_save_scores(?)", {batch.dump()});
  if (rows.size() != n) throw DbError("the batch's save answered " + std::to_string(rows.size()) + " rows");
  for (size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    BatchedSave& b = *saves[i];
    const NewScore& s = *b.score;
    b.result = outcomeOf(r.integer(0));
    if (b.result == SaveResult::Repeated) b.repeated = {r.integer(5), r.integer(6) != 0};
    if (b.result == SaveResult::Saved)
      b.saved = {r.integer(1), {s.player.id, s.name, r.integer(2), s.now, r.integer(3), 0},
                 {s.player.id, s.name, s.points, s.now, r.integer(4), 0}};
  }
  return n;
}

SaveResult ScoreRepo::saveIn(Connection& c, const NewScore& s, SavedTotal* saved, const SubmissionRules& rules,
                             Repeated* repeated) {
  if (c.dialect() == Dialect::Postgresql) {
    BatchedSave one;
    one.score = &s;
    one.rules = rules;
    saveAllIn(c, {&one});
    if (saved && one.result == SaveResult::Saved) *saved = one.saved;
    if (repeated && one.result == SaveResult::Repeated) *repeated = one.repeated;
    return one.result;
  }
  // SQLite: the caller holds the write lock, so the order of the steps is free. Nothing is written
  // until the submission is known to save (the name's update is the first write, and a name taken
  // undoes that statement alone), so a submission that saves nothing needs no savepoint to undo it.
  // The group, checked under the write lock: a deletion since the request's check is seen.
  if (s.groupId && c.query("SELECT 1 FROM score_groups WHERE id = ?", {*s.groupId}).empty())
    return SaveResult::GroupGone;
  Earlier earlier = earlierOf(c, s, rules);
  if (earlier.otherBody) return SaveResult::KeyReused;
  if (earlier.repeat) {
    if (repeated) *repeated = *earlier.repeat;
    return SaveResult::Repeated;
  }
  if (earlier.tooFast) return SaveResult::TooFast;
  try {
    // An unchanged name is left alone, also the name of a player who held it before look-alike names
    // were told apart and whose keys another player's name took when they were first computed.
    c.query("UPDATE players SET name = ?, name_skeleton = ?, name_folded_skeleton = ? "
            "WHERE id = ? AND name IS DISTINCT FROM ?",
            {s.name, nameKeyParam(s.nameKeys.skeleton), nameKeyParam(s.nameKeys.foldedSkeleton), s.player.id, s.name});
  } catch (const ConstraintError&) {
    return SaveResult::NameTaken;
  }
  int64_t version = raiseRankingVersion(c, s.player.quizId);
  Param group = s.groupId ? Param(*s.groupId) : Param();
  c.query("INSERT INTO scores (quiz_id, player_id, group_id, points, played_at) VALUES (?, ?, ?, ?, ?)",
          {s.player.quizId, s.player.id, group, s.points, s.now});
  int64_t scoreId = c.query("SELECT last_insert_rowid()").front().integer(0);
  // The game's bands (of 100 points) and hours (bands of 1000 points), as the triggers of scores
  // keep them when scores are deleted or changed.
  c.query("INSERT INTO game_bands (quiz_id, band, games) VALUES (?, ? / 100, 1) "
          "ON CONFLICT (quiz_id, band) DO UPDATE SET games = games + 1",
          {s.player.quizId, s.points});
  c.query("INSERT INTO game_hours (quiz_id, hour, band, games) VALUES (?, ? / 3600000, ? / 1000, 1) "
          "ON CONFLICT (quiz_id, hour, band) DO UPDATE SET games = games + 1",
          {s.player.quizId, s.now, s.points});
  auto total = addToTotal(c, s.player.quizId, 0, s.player.id, s.points, s.now, scoreId);
  if (s.groupId) total = addToTotal(c, s.player.quizId, *s.groupId, s.player.id, s.points, s.now, scoreId);
  if (s.email && s.groupId)
    c.query(
        "INSERT INTO registrations (group_id, player_id, email, registered_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (group_id, player_id) DO UPDATE SET email = excluded.email",
        {*s.groupId, s.player.id, *s.email, s.now});
  c.query("INSERT INTO submissions (player_id, idem_key, value_digest, group_id, registered, saved_at) "
           "VALUES (?, ?, ?, ?, ?, ?)",
           {s.player.id, s.key ? Param(*s.key) : Param(), s.valueDigest, group,
            int64_t(s.email && s.groupId ? 1 : 0), s.now});
  if (saved)
    *saved = {version, {s.player.id, s.name, total.first, s.now, total.second, 0},
              {s.player.id, s.name, s.points, s.now, scoreId, 0}};
  return SaveResult::Saved;
}

int64_t ScoreRepo::forgetSubmissions(int64_t before) {
  return int64_t(pool_.acquire()->query("DELETE FROM submissions WHERE saved_at < ? RETURNING id", {before}).size());
}

void removeGroupScores(Connection& c, int64_t groupId, std::optional<int64_t> playerId) {
  auto quiz = c.query("SELECT quiz_id FROM score_groups WHERE id = ?", {groupId});
  if (quiz.empty()) return;
  raiseRankingVersion(c, quiz.front().text(0));
  Params who{groupId};
  std::string filter = "group_id = ?";
  if (playerId) {
    filter += " AND player_id = ?";
    who.push_back(*playerId);
  }
  std::vector<int64_t> affected;
  for (const Row& r : c.query("SELECT DISTINCT player_id FROM scores WHERE " + filter, who))
    affected.push_back(r.integer(0));
  c.query("DELETE FROM scores WHERE " + filter, who);
  c.query("DELETE FROM totals WHERE " + filter, who);
  for (int64_t p : affected) {
    c.query("DELETE FROM totals WHERE group_id = 0 AND player_id = ?", {p});
    c.query(
        "INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at, reached_by) "
        "SELECT quiz_id, 0, player_id, SUM(points), MAX(played_at), "
        "COALESCE(MAX(CASE WHEN points > 0 THEN id END), MIN(id)) FROM scores WHERE player_id = ? "
        "GROUP BY quiz_id, player_id",
        {p});
  }
}

}  // namespace quiz::store
