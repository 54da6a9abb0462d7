#include "store/scores.hpp"

#include <vector>

#include "store/ranking_versions.hpp"

namespace quiz::store {
namespace {

// Returns the new total.
int64_t addToTotal(Connection& c, const std::string& quizId, int64_t groupId, int64_t playerId, int64_t points,
                   int64_t now) {
  return c
      .query(
          "INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET points = totals.points + excluded.points, "
          "last_played_at = excluded.last_played_at RETURNING points",
          {quizId, groupId, playerId, points, now})
      .front()
      .integer(0);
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
  int64_t version = raiseRankingVersion(*c, s.player.quizId);
  if (auto r = repeatOf(*c, s, rules)) {
    if (repeated) *repeated = *r;
    return SaveResult::Repeated;
  }
  if (tooFast(*c, s, rules)) return SaveResult::TooFast;
  try {
    // An unchanged name is left alone: no other player can hold the name key this player holds.
    c->query("UPDATE players SET name = ?, name_key = ? WHERE id = ? AND (name IS DISTINCT FROM ? OR "
             "name_key IS DISTINCT FROM ?)",
             {s.name, s.nameKey, s.player.id, s.name, s.nameKey});
  } catch (const ConstraintError&) {
    return SaveResult::NameTaken;
  }
  Param group = s.groupId ? Param(*s.groupId) : Param();
  c->query("INSERT INTO scores (quiz_id, player_id, group_id, points, played_at) VALUES (?, ?, ?, ?, ?)",
           {s.player.quizId, s.player.id, group, s.points, s.now});
  int64_t total = addToTotal(*c, s.player.quizId, 0, s.player.id, s.points, s.now);
  if (s.groupId) total = addToTotal(*c, s.player.quizId, *s.groupId, s.player.id, s.points, s.now);
  if (s.email && s.groupId)
    c->query(
        "INSERT INTO registrations (group_id, player_id, email, registered_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (group_id, player_id) DO UPDATE SET email = excluded.email",
        {*s.groupId, s.player.id, *s.email, s.now});
  c->query("INSERT INTO submissions (player_id, idem_key, value_digest, group_id, registered, saved_at) "
           "VALUES (?, ?, ?, ?, ?, ?)",
           {s.player.id, s.key ? Param(*s.key) : Param(), s.valueDigest, group,
            int64_t(s.email && s.groupId ? 1 : 0), s.now});
  tx.commit();
  if (saved) *saved = {version, {s.player.id, s.name, total, s.now, 0}};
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
        "INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at) "
        "SELECT quiz_id, 0, player_id, SUM(points), MAX(played_at) FROM scores WHERE player_id = ? "
        "GROUP BY quiz_id, player_id",
        {p});
  }
}

}  // namespace quiz::store
