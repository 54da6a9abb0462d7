#pragma once
#include <optional>
#include <vector>

#include "store/pool.hpp"
#include "store/types.hpp"

namespace quiz::store {

// The quizzes this service serves, with their salts and score limit.
class QuizRepo {
 public:
  explicit QuizRepo(Pool& pool) : pool_(pool) {}
  std::optional<Quiz> find(const std::string& id);
  std::optional<Quiz> findByNumber(int64_t number);
  std::vector<Quiz> list();
  // Inserts the quiz unless one with its id exists; returns whether it was inserted.
  bool add(const Quiz& q);
  // kind is "score" or "uid"; returns false for an unknown quiz.
  bool setSalt(const std::string& id, const std::string& kind, const std::string& value);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
