#pragma once
#include <optional>
#include <vector>

#include "store/pool.hpp"
#include "store/types.hpp"

namespace quiz::store {

// Read side of the rankings. Lists come best first; equal points keep the order of first arrival.
class RankingRepo {
 public:
  explicit RankingRepo(Pool& pool) : pool_(pool) {}
  // Players by the sum of their scores; groupId 0 is the public ranking.
  std::vector<RankRow> totals(const std::string& quizId, int64_t groupId, int limit);
  // The player's total row with its place (1 + players with more points), if the player has one.
  std::optional<RankRow> totalOf(const std::string& quizId, int64_t groupId, int64_t playerId);
  // Single games played at or after since.
  std::vector<RankRow> games(const std::string& quizId, int64_t since, int limit);
  // The player's best game since then, with its place among all games since then.
  std::optional<RankRow> bestGameOf(const std::string& quizId, int64_t playerId, int64_t since);
  // The player's own games.
  std::vector<RankRow> ownGames(int64_t playerId, int limit);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
