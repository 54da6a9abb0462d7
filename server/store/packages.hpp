#pragma once
#include <optional>
#include <string>

#include "store/pool.hpp"

namespace quiz::store {

// Published content packages (ZIP bytes) per quiz, by version.
class PackageRepo {
 public:
  explicit PackageRepo(Pool& pool) : pool_(pool) {}
  // Stores the package; publishing a version again replaces its bytes.
  void publish(const std::string& quizId, int64_t version, const std::string& bytes, int64_t now);
  std::optional<int64_t> newest(const std::string& quizId);
  std::optional<std::string> bytes(const std::string& quizId, int64_t version);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
