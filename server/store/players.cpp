/*
 * Keeps the players table: creating and finding players, testing whether a name is free, and
 * deleting idle ones. Names are compared through two derived keys per name, stored beside it, and
 * nameKeyParam turns an empty key into NULL both for the test and, in effect, for storage.
 * keyStoredNames fills those keys for names that lack them, as a step of the schema migration.
 */
#include "store/players.hpp"

#include <set>
#include <utility>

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

std::optional<std::pair<Player, Quiz>> PlayerRepo::byUidWithQuiz(const std::string& uid) {
  auto rows = pool_.acquire()->query(
      "SELECT p.id, p.quiz_id, p.uid, p.name, q.number, q.max_points, q.score_salt, q.uid_salt "
      "FROM players p JOIN quizzes q ON q.quiz_id = p.quiz_id WHERE p.uid = ?",
      {uid});
  if (rows.empty()) return std::nullopt;
  const Row& r = rows.front();
  return std::pair{Player{r.integer(0), r.text(1), r.text(2), r.text(3)},
                   Quiz{r.text(1), r.integer(4), r.integer(5), r.text(6), r.text(7)}};
}

bool PlayerRepo::nameTaken(const Player& player, const std::string& name, const NameKeys& keys) {
  // A player may hold a name without its keys, because an older player got them in keyStoredNames;
  // saving that same name again must still work.
  if (name == player.name) return false;
  // One shared key is enough for a clash. An empty key is bound as NULL, and a comparison with
  // NULL is not true, so it matches nobody.
  return !pool_.acquire()
              ->query("SELECT 1 FROM players WHERE quiz_id = ? AND id <> ? AND "
                      "(name_skeleton = ? OR name_folded_skeleton = ?)",
                      {player.quizId, player.id, nameKeyParam(keys.skeleton), nameKeyParam(keys.foldedSkeleton)})
              .empty();
}

// A batch smaller than 1000 ends the loop: 2500 idle players go in batches of 1000, 1000 and 500.
// RETURNING gives one row per deleted player, so the size of the result is the count.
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

Param nameKeyParam(const std::string& key) { return key.empty() ? Param() : Param(key); }

void keyStoredNames(Connection& c, const std::function<NameKeys(std::string_view)>& keysOf) {
  std::set<std::pair<std::string, std::string>> skeletons, foldedSkeletons;  // (quiz, key) given out
  // Gives a key to the first name of a quiz that asks for it; an empty or already given key
  // becomes NULL. The two kinds of key are claimed separately, so a name can keep one and lose the
  // other.
  auto claim = [](auto& given, const std::string& quiz, const std::string& key) {
    return !key.empty() && given.emplace(quiz, key).second ? Param(key) : Param();
  };
  // The order by id makes the oldest player first: if players 3 and 7 of a quiz share a skeleton,
  // 3 gets it and 7 gets NULL.
  for (const Row& r : c.query("SELECT id, quiz_id, name FROM players WHERE name IS NOT NULL ORDER BY id")) {
    std::string quiz = r.text(1);
    NameKeys keys = keysOf(r.text(2));
    c.query("UPDATE players SET name_skeleton = ?, name_folded_skeleton = ? WHERE id = ?",
            {claim(skeletons, quiz, keys.skeleton), claim(foldedSkeletons, quiz, keys.foldedSkeleton), r.integer(0)});
  }
}

}  // namespace quiz::store
