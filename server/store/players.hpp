#pragma once
#include <optional>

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
  // Whether another player of the quiz holds the folded name.
  bool nameTaken(const std::string& quizId, const std::string& nameKey, int64_t exceptPlayerId);
  // Deletes the players created before the time that never saved a score (so have no name), own
  // or joined no group and registered nowhere; returns how many. Works in batches, each its own
  // statement, so it never holds the database for long.
  int64_t removeIdle(int64_t createdBefore);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
