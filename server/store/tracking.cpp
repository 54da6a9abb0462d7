/*
 * Stores usage records once each and, when a budget is set, charges their size to a per-quiz daily
 * total. add wraps addIn in a write transaction of its own, while a batching caller passes its
 * open transaction to addIn directly. In both cases anything but Stored has to end in a rollback,
 * since the record goes in before the budget is charged.
 */
#include "store/tracking.hpp"

namespace quiz::store {

TrackingRepo::Added TrackingRepo::add(const std::string& quizId, int64_t currentMillis, const std::string& digest,
                                      const std::string& fieldsJson, int64_t now, int64_t budgetBytesPerDay) {
  if (budgetBytesPerDay && int64_t(fieldsJson.size()) > budgetBytesPerDay) return Added::OverBudget;
  auto c = pool_.acquire();
  Transaction tx(*c, true);
  auto added = addIn(*c, quizId, currentMillis, digest, fieldsJson, now, budgetBytesPerDay);
  if (added == Added::Stored) tx.commit();  // otherwise rolled back with the record, if any
  return added;
}

TrackingRepo::Added TrackingRepo::addIn(Connection& c, const std::string& quizId, int64_t currentMillis,
                                        const std::string& digest, const std::string& fieldsJson, int64_t now,
                                        int64_t budgetBytesPerDay) {
  const int64_t bytes = int64_t(fieldsJson.size());
  // Needed here too: the upsert below tests the budget only when the day already has a row, so the
  // day's first record would otherwise pass at any size.
  if (budgetBytesPerDay && bytes > budgetBytesPerDay) return Added::OverBudget;
  if (c.query("INSERT INTO track_records (quiz_id, current_millis, digest, fields, received_at) "
               "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
               {quizId, currentMillis, digest, fieldsJson, now})
          .empty())
    return Added::Repeated;
  // With a budget of 1000 and 900 bytes held, a record of 200 makes 1100: the WHERE blocks the
  // update, no row comes back, and the result is OverBudget.
  if (budgetBytesPerDay &&
      c.query("INSERT INTO track_budget (quiz_id, day, bytes) VALUES (?, ?, ?) ON CONFLICT (quiz_id, day) "
               "DO UPDATE SET bytes = track_budget.bytes + excluded.bytes "
               "WHERE track_budget.bytes + excluded.bytes <= ? RETURNING bytes",
               {quizId, now / 86400000, bytes, budgetBytesPerDay})
          .empty())
    return Added::OverBudget;
  return Added::Stored;
}

int64_t TrackingRepo::count(const std::string& quizId) {
  return pool_.acquire()->query("SELECT COUNT(*) FROM track_records WHERE quiz_id = ?", {quizId}).front().integer(0);
}

}  // namespace quiz::store
