#pragma once
#include <string>

#include "store/pool.hpp"

namespace quiz::store {

// Usage records as the app sends them. A record is identified by quiz, currentMillis and a digest
// of all its fields, so a repeated post of the same record is stored once.
class TrackingRepo {
 public:
  explicit TrackingRepo(Pool& pool) : pool_(pool) {}
  enum class Added { Stored, Repeated, OverBudget };
  // Stores the record unless it is stored already (Repeated). With a budget (bytes of fields per
  // quiz and UTC day of now, 0 for none) a record that does not fit is not stored (OverBudget).
  Added add(const std::string& quizId, int64_t currentMillis, const std::string& digest, const std::string& fieldsJson,
            int64_t now, int64_t budgetBytesPerDay = 0);
  // The same inside the caller's open write transaction on c (a writer's job). Over budget, the
  // record is written and must be undone by the caller (rolled back with the transaction or savepoint).
  static Added addIn(Connection& c, const std::string& quizId, int64_t currentMillis, const std::string& digest,
                     const std::string& fieldsJson, int64_t now, int64_t budgetBytesPerDay = 0);
  int64_t count(const std::string& quizId);

 private:
  Pool& pool_;
};

}  // namespace quiz::store
