/*
 * Reads and writes rows of the quizzes table, each method leasing a connection for its single
 * statement. Lookups share one column list, and writes learn from RETURNING whether a row was
 * touched.
 */
#include "store/quizzes.hpp"

namespace quiz::store {
namespace {

constexpr const char* kColumns = "SELECT quiz_id, number, max_points, score_salt, uid_salt FROM quizzes ";

// Cells are read by position, so this order must match kColumns.
Quiz quizOf(const Row& r) { return {r.text(0), r.integer(1), r.integer(2), r.text(3), r.text(4)}; }

std::optional<Quiz> first(const Rows& rows) {
  if (rows.empty()) return std::nullopt;
  return quizOf(rows.front());
}

}  // namespace

std::optional<Quiz> QuizRepo::find(const std::string& id) {
  return first(pool_.acquire()->query(std::string(kColumns) + "WHERE quiz_id = ?", {id}));
}

std::optional<Quiz> QuizRepo::findByNumber(int64_t number) {
  return first(pool_.acquire()->query(std::string(kColumns) + "WHERE number = ?", {number}));
}

std::vector<Quiz> QuizRepo::list() {
  std::vector<Quiz> out;
  for (const Row& r : pool_.acquire()->query(std::string(kColumns) + "ORDER BY number")) out.push_back(quizOf(r));
  return out;
}

bool QuizRepo::add(const Quiz& q) {
  // ON CONFLICT names no column, so a clash on any unique constraint returns no row, hence false.
  auto rows = pool_.acquire()->query(
      "INSERT INTO quizzes (quiz_id, number, max_points, score_salt, uid_salt) VALUES (?, ?, ?, ?, ?) "
      "ON CONFLICT DO NOTHING RETURNING quiz_id",
      {q.id, q.number, q.maxPoints, q.scoreSalt, q.uidSalt});
  return !rows.empty();
}

bool QuizRepo::setSalt(const std::string& id, const std::string& kind, const std::string& value) {
  // A column name cannot be a bound parameter, so each salt has its own statement; anything but
  // "score" selects uid_salt.
  const char* sql = kind == "score" ? "UPDATE quizzes SET score_salt = ? WHERE quiz_id = ? RETURNING quiz_id"
                                    : "UPDATE quizzes SET uid_salt = ? WHERE quiz_id = ? RETURNING quiz_id";
  return !pool_.acquire()->query(sql, {value, id}).empty();
}

}  // namespace quiz::store
