#pragma once
#include <optional>
#include <string>

#include "store/pool.hpp"

namespace quiz::store {

struct News {
  std::string message;
  std::string url;
};

// The news line of each quiz: at most one, replaced as a whole.
class NewsRepo {
 public:
  explicit NewsRepo(Pool& pool) : pool_(pool) {}
  void set(const std::string& quizId, const News& n);
  void clear(const std::string& quizId);
  std::optional<News> get(const std::string& quizId);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
