#include "store/tracking.hpp"

namespace quiz::store {

bool TrackingRepo::add(const std::string& quizId, int64_t currentMillis, const std::string& digest,
                       const std::string& fieldsJson, int64_t now) {
  return !pool_.acquire()
              ->query(
                  "INSERT INTO track_records (quiz_id, current_millis, digest, fields, received_at) "
                  "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
                  {quizId, currentMillis, digest, fieldsJson, now})
              .empty();
}

int64_t TrackingRepo::count(const std::string& quizId) {
  return pool_.acquire()->query("SELECT COUNT(*) FROM track_records WHERE quiz_id = ?", {quizId}).front().integer(0);
}

}  // namespace quiz::store
