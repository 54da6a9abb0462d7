#include "store/ranking_versions.hpp"

namespace quiz::store {

const char* const kRankingVersionTable =
    "(SELECT COALESCE(MAX(version), 0) AS version FROM ranking_versions WHERE quiz_id = ?)";

int64_t raiseRankingVersion(Connection& c, const std::string& quizId) {
  if (c.dialect() == Dialect::Sqlite) {
    // Read, then written without RETURNING, which SQLite answers through a temporary table of its
    // own for every statement; the caller's write lock keeps the two steps together.
    auto rows = c.query("SELECT version FROM ranking_versions WHERE quiz_id = ?", {quizId});
    int64_t version = rows.empty() ? 1 : rows.front().integer(0) + 1;
    c.query("INSERT INTO ranking_versions (quiz_id, version) VALUES (?, ?) "
            "ON CONFLICT (quiz_id) DO UPDATE SET version = excluded.version",
            {quizId, version});
    return version;
  }
  return c
      .query(
          "INSERT INTO ranking_versions (quiz_id, version) VALUES (?, 1) "
          "ON CONFLICT (quiz_id) DO UPDATE SET version = ranking_versions.version + 1 RETURNING version",
          {quizId})
      .front()
      .integer(0);
}

}  // namespace quiz::store
