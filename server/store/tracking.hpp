#pragma once
#include <string>

#include "store/pool.hpp"

namespace quiz::store {

// Usage records as the app sends them. A record is identified by quiz, currentMillis and a digest
// of all its fields, so a repeated post of the same record is stored once.
class TrackingRepo {
 public:
  explicit TrackingRepo(Pool& pool) : pool_(pool) {}
  // Returns false when the record was already stored.
  bool add(const std::string& quizId, int64_t currentMillis, const std::string& digest, const std::string& fieldsJson,
           int64_t now);
  int64_t count(const std::string& quizId);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
