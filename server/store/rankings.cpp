#include "store/rankings.hpp"

namespace quiz::store {
namespace {

std::vector<RankRow> rowsOf(const Rows& rows) {
  std::vector<RankRow> out;
  out.reserve(rows.size());
  for (const Row& r : rows) out.push_back({r.integer(0), r.text(1), r.integer(2), r.integer(3), 0});
  return out;
}

// The first of the caller's rows, placed after every row that countAbove counts (its points are
// appended as the last parameter).
std::optional<RankRow> placed(Connection& c, const Rows& own, const char* countAbove, Params params) {
  if (own.empty()) return std::nullopt;
  RankRow row = rowsOf(own).front();
  params.push_back(row.points);
  row.place = c.query(countAbove, params).front().integer(0) + 1;
  return row;
}

}  // namespace

std::vector<RankRow> RankingRepo::totals(const std::string& quizId, int64_t groupId, int limit) {
  return rowsOf(pool_.acquire()->query(
      "SELECT t.player_id, p.name, t.points, t.last_played_at FROM totals t JOIN players p ON p.id = t.player_id "
      "WHERE t.quiz_id = ? AND t.group_id = ? ORDER BY t.points DESC, t.player_id LIMIT ?",
      {quizId, groupId, int64_t(limit)}));
}

std::optional<RankRow> RankingRepo::totalOf(const std::string& quizId, int64_t groupId, int64_t playerId) {
  auto c = pool_.acquire();
  auto own = c->query(
      "SELECT t.player_id, p.name, t.points, t.last_played_at FROM totals t JOIN players p ON p.id = t.player_id "
      "WHERE t.quiz_id = ? AND t.group_id = ? AND t.player_id = ?",
      {quizId, groupId, playerId});
  return placed(*c, own, "SELECT COUNT(*) FROM totals WHERE quiz_id = ? AND group_id = ? AND points > ?",
                {quizId, groupId});
}

std::vector<RankRow> RankingRepo::games(const std::string& quizId, int64_t since, int limit) {
  return rowsOf(pool_.acquire()->query(
      "SELECT s.player_id, p.name, s.points, s.played_at FROM scores s JOIN players p ON p.id = s.player_id "
      "WHERE s.quiz_id = ? AND s.played_at >= ? ORDER BY s.points DESC, s.id LIMIT ?",
      {quizId, since, int64_t(limit)}));
}

std::optional<RankRow> RankingRepo::bestGameOf(const std::string& quizId, int64_t playerId, int64_t since) {
  auto c = pool_.acquire();
  auto own = c->query(
      "SELECT s.player_id, p.name, s.points, s.played_at FROM scores s JOIN players p ON p.id = s.player_id "
      "WHERE s.player_id = ? AND s.played_at >= ? ORDER BY s.points DESC, s.id LIMIT 1",
      {playerId, since});
  return placed(*c, own, "SELECT COUNT(*) FROM scores WHERE quiz_id = ? AND played_at >= ? AND points > ?",
                {quizId, since});
}

std::vector<RankRow> RankingRepo::ownGames(int64_t playerId, int limit) {
  return rowsOf(pool_.acquire()->query(
      "SELECT s.player_id, p.name, s.points, s.played_at FROM scores s JOIN players p ON p.id = s.player_id "
      "WHERE s.player_id = ? ORDER BY s.points DESC, s.id LIMIT ?",
      {playerId, int64_t(limit)}));
}

}  // namespace quiz::store
