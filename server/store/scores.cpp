#include "store/scores.hpp"

#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "store/players.hpp"
#include "store/ranking_versions.hpp"

namespace quiz::store {
namespace {

// Adds a saved score to a total; returns the total's points and the score that reached them (a score
// of 0 points leaves the total's arrival as it was).
std::pair<int64_t, int64_t> addToTotal(Connection& c, const std::string& quizId, int64_t groupId, int64_t playerId,
                                       int64_t points, int64_t now, int64_t scoreId) {
  Row r = c.query(
                 "INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at, reached_by) "
                 "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET "
                 "points = totals.points + excluded.points, last_played_at = excluded.last_played_at, "
                 "reached_by = CASE WHEN excluded.points > 0 THEN excluded.reached_by ELSE totals.reached_by END "
                 "RETURNING points, reached_by",
                 {quizId, groupId, playerId, points, now, scoreId})
              .front();
  return {r.integer(0), r.integer(1)};
}

// The saved submission that s repeats, if any.
std::optional<Repeated> repeatOf(Connection& c, const NewScore& s, const SubmissionRules& rules) {
  Rows rows;
  if (s.key && rules.keysSince)
    rows = c.query("SELECT group_id, registered FROM submissions WHERE player_id = ? AND idem_key = ? AND saved_at >= ? "
                   "ORDER BY id DESC LIMIT 1",
                   {s.player.id, *s.key, rules.keysSince});
  else if (!s.key && rules.repeatsSince)
    rows = c.query("SELECT group_id, registered FROM submissions WHERE player_id = ? AND value_digest = ? AND "
                   "saved_at >= ? ORDER BY id DESC LIMIT 1",
                   {s.player.id, s.valueDigest, rules.repeatsSince});
  if (rows.empty()) return std::nullopt;
  return Repeated{rows.front().integer(0), rows.front().integer(1) != 0};
}

bool tooFast(Connection& c, const NewScore& s, const SubmissionRules& rules) {
  if (!rules.lastGameAfter && !rules.gamesPerDay) return false;
  const Row r = c.query("SELECT MAX(saved_at), COUNT(*) FROM submissions WHERE player_id = ? AND saved_at >= ?",
                        {s.player.id, rules.gamesPerDay ? rules.daySince : rules.lastGameAfter})
                    .front();
  if (rules.lastGameAfter && !r.isNull(0) && r.integer(0) > rules.lastGameAfter) return true;
  return rules.gamesPerDay && r.integer(1) >= rules.gamesPerDay;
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
  // SQLite from here on: the version is raised first, as by every transaction that changes a ranking.
  int64_t version = raiseRankingVersion(c, s.player.quizId);
  if (auto r = repeatOf(c, s, rules)) {
    if (repeated) *repeated = *r;
    return SaveResult::Repeated;
  }
  if (tooFast(c, s, rules)) return SaveResult::TooFast;
  try {
    // An unchanged name is left alone, also the name of a player who held it before look-alike names
    // were told apart and whose keys another player's name took when they were first computed.
    c.query("UPDATE players SET name = ?, name_skeleton = ?, name_folded_skeleton = ? "
            "WHERE id = ? AND name IS DISTINCT FROM ?",
            {s.name, nameKeyParam(s.nameKeys.skeleton), nameKeyParam(s.nameKeys.foldedSkeleton), s.player.id, s.name});
  } catch (const ConstraintError&) {
    return SaveResult::NameTaken;
  }
  Param group = s.groupId ? Param(*s.groupId) : Param();
  int64_t scoreId =
      c.query("INSERT INTO scores (quiz_id, player_id, group_id, points, played_at) VALUES (?, ?, ?, ?, ?) RETURNING id",
               {s.player.quizId, s.player.id, group, s.points, s.now})
          .front()
          .integer(0);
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
