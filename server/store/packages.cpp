/*
 * Stores package bytes under quiz and version, and looks up the highest version or the bytes of
 * one.
 */
#include "store/packages.hpp"

namespace quiz::store {

// Blob has the bytes bound as binary instead of text. Publishing a version again also renews
// published_at.
void PackageRepo::publish(const std::string& quizId, int64_t version, const std::string& bytes, int64_t now) {
  pool_.acquire()->query(
      "INSERT INTO packages (quiz_id, version, bytes, published_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (quiz_id, version) DO UPDATE SET bytes = excluded.bytes, published_at = excluded.published_at",
      {quizId, version, Blob{bytes}, now});
}

std::optional<int64_t> PackageRepo::newest(const std::string& quizId) {
  auto rows = pool_.acquire()->query("SELECT MAX(version) FROM packages WHERE quiz_id = ?", {quizId});
  // MAX over no rows still gives one row, holding NULL, so isNull is what catches an unpublished
  // quiz.
  if (rows.empty() || rows.front().isNull(0)) return std::nullopt;
  return rows.front().integer(0);
}

std::optional<std::string> PackageRepo::bytes(const std::string& quizId, int64_t version) {
  auto rows =
      pool_.acquire()->query("SELECT bytes FROM packages WHERE quiz_id = ? AND version = ?", {quizId, version});
  if (rows.empty()) return std::nullopt;
  return rows.front().text(0);
}

}  // namespace quiz::store
