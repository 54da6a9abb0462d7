#include "store/players.hpp"

namespace quiz::store {

void PlayerRepo::create(const std::string& quizId, const std::string& uid, int64_t now) {
  pool_.acquire()->query("INSERT INTO players (quiz_id, uid, created_at) VALUES (?, ?, ?)", {quizId, uid, now});
}

std::optional<Player> PlayerRepo::byUid(const std::string& uid) {
  auto rows = pool_.acquire()->query("SELECT id, quiz_id, uid, name FROM players WHERE uid = ?", {uid});
  if (rows.empty()) return std::nullopt;
  const Row& r = rows.front();
  return Player{r.integer(0), r.text(1), r.text(2), r.text(3)};
}

bool PlayerRepo::nameTaken(const std::string& quizId, const std::string& nameKey, int64_t exceptPlayerId) {
  return !pool_.acquire()
              ->query("SELECT 1 FROM players WHERE quiz_id = ? AND name_key = ? AND id <> ?",
                      {quizId, nameKey, exceptPlayerId})
              .empty();
}

int64_t PlayerRepo::removeIdle(int64_t createdBefore) {
  int64_t removed = 0;
  for (;;) {
    auto n = pool_.acquire()
                 ->query("DELETE FROM players WHERE id IN (SELECT p.id FROM players p WHERE p.name IS NULL AND "
                         "p.created_at < ? "
                         "AND NOT EXISTS (SELECT 1 FROM memberships m WHERE m.player_id = p.id) "
                         "AND NOT EXISTS (SELECT 1 FROM score_groups g WHERE g.owner_id = p.id) "
                         "AND NOT EXISTS (SELECT 1 FROM registrations r WHERE r.player_id = p.id) "
                         "AND NOT EXISTS (SELECT 1 FROM submissions s WHERE s.player_id = p.id) LIMIT 1000) "
                         "RETURNING id",
                         {createdBefore})
                 .size();
    removed += int64_t(n);
    if (n < 1000) return removed;
  }
}

}  // namespace quiz::store
