/*
 * Keeps one news row per quiz, each method being a single statement on a connection taken from the
 * pool for that call.
 */
#include "store/news.hpp"

namespace quiz::store {

// The conflict on quiz_id turns a second insert into an update of both columns.
void NewsRepo::set(const std::string& quizId, const News& n) {
  pool_.acquire()->query(
      "INSERT INTO news (quiz_id, message, url) VALUES (?, ?, ?) "
      "ON CONFLICT (quiz_id) DO UPDATE SET message = excluded.message, url = excluded.url",
      {quizId, n.message, n.url});
}

void NewsRepo::clear(const std::string& quizId) {
  pool_.acquire()->query("DELETE FROM news WHERE quiz_id = ?", {quizId});
}

std::optional<News> NewsRepo::get(const std::string& quizId) {
  auto rows = pool_.acquire()->query("SELECT message, url FROM news WHERE quiz_id = ?", {quizId});
  if (rows.empty()) return std::nullopt;
  return News{rows.front().text(0), rows.front().text(1)};
}

}  // namespace quiz::store
