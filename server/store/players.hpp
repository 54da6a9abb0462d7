#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "store/pool.hpp"
#include "store/types.hpp"

namespace quiz::store {

// Players are created when a uid is issued; their name is set by their first saved score.
class PlayerRepo {
 public:
  explicit PlayerRepo(Pool& pool) : pool_(pool) {}
  // Records a newly issued uid for the quiz; throws ConstraintError if the uid exists.
  void create(const std::string& quizId, const std::string& uid, int64_t now);
  std::optional<Player> byUid(const std::string& uid);
  // The player and its quiz, in one statement (a submission needs both).
  std::optional<std::pair<Player, Quiz>> byUidWithQuiz(const std::string& uid);
  // Whether saving the name for the player would find it taken: another player of the quiz holds one
  // of its keys, and the name is not the one the player holds already.
  bool nameTaken(const Player& player, const std::string& name, const NameKeys& keys);
  // Deletes the players created before the time that never saved a score (so have no name), own
  // or joined no group and registered nowhere; returns how many. Works in batches, each its own
  // statement, so it never holds the database for long.
  int64_t removeIdle(int64_t createdBefore);

 private:
  Pool& pool_;
};

// A key as stored: NULL for an empty key, which no name holds.
Param nameKeyParam(const std::string& key);

// Inside the caller's transaction: gives the names stored before they had keys the keys of keysOf.
// Where names of one quiz share a key, the oldest player's name keeps it and the others go without
// it; their names stay as they are.
void keyStoredNames(Connection& c, const std::function<NameKeys(std::string_view)>& keysOf);

}  // namespace quiz::store
