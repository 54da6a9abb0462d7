#include "store/ranking_versions.hpp"

namespace quiz::store {

const char* const kRankingVersionTable =
    "(SELECT COALESCE(MAX(version), 0) AS version FROM ranking_versions WHERE quiz_id = ?)";

int64_t raiseRankingVersion(Connection& c, const std::string& quizId) {
  return c
      .query(
          "INSERT INTO ranking_versions (quiz_id, version) VALUES (?, 1) "
          "ON CONFLICT (quiz_id) DO UPDATE SET version = ranking_versions.version + 1 RETURNING version",
          {quizId})
      .front()
      .integer(0);
}

}  // namespace quiz::store
