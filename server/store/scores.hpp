#pragma once
#include <optional>
#include <string>

#include "store/pool.hpp"
#include "store/types.hpp"

namespace quiz::store {

struct NewScore {
  Player player;
  std::string name;
  NameKeys nameKeys;  // no other player of the quiz may hold either key
  int64_t points = 0;
  std::optional<int64_t> groupId;
  std::optional<std::string> email;  // stored as the player's registration for groupId
  int64_t now = 0;
};

enum class SaveResult { Saved, NameTaken };

// Scores and the totals kept beside them. A saved score and its totals are one transaction.
class ScoreRepo {
 public:
  explicit ScoreRepo(Pool& pool) : pool_(pool) {}
  // Sets the player's name and stores the score; NameTaken (nothing stored) when another player of
  // the quiz holds one of the name's keys. A name the player holds already is left as it is stored,
  // keys and all. When saved, fills *saved if given.
  SaveResult save(const NewScore& s, SavedTotal* saved = nullptr);

 private:
  Pool& pool_;
};

// Inside the caller's transaction, as its first step: deletes the scores of a group (of one player, when given) and
// brings every affected total back in line with the scores that remain; such a total counts as reached by
// the last of them with points.
void removeGroupScores(Connection& c, int64_t groupId, std::optional<int64_t> playerId);

}  // namespace quiz::store
