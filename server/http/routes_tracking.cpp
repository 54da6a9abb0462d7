#include <algorithm>
#include <memory>

#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"

namespace quiz::http {
namespace {

Response stored(Context& c, store::TrackingRepo::Added added, int64_t millis) {
  if (added == store::TrackingRepo::Added::OverBudget) c.guards.droppedTrackRecords.fetch_add(1);
  return jsonAnswer({{"success", true}, {"message", millis}});
}

void track(Context& c, const Request& req, const Later& later) {
  const auto& limits = c.guards.limits;
  auto refuseNow = [&](int status) { later([status] { return refuse(status); }); };
  int64_t now = c.now();
  if (!c.guards.tracks.take(req.client, now)) return refuseNow(429);
  auto form = service::parseForm(req.body);
  if (!form || !form->count("appId") || !form->count("currentMillis")) return refuseNow(400);
  auto millis = wholeNumber(form->at("currentMillis"));
  if (!millis) return refuseNow(400);
  if (!c.store.quizzes.find(form->at("appId"))) return refuseNow(404);
  nlohmann::json fields = nlohmann::json::object();
  std::string canonical;
  size_t recordBytes = 0;
  for (const auto& [k, v] : *form) {  // a std::map: sorted, so equal records give equal digests
    if (limits.trackFieldLimitBytes && std::max(k.size(), v.size()) > limits.trackFieldLimitBytes)
      return refuseNow(413);
    recordBytes += k.size() + v.size();
    if (limits.trackRecordLimitBytes && recordBytes > limits.trackRecordLimitBytes) return refuseNow(413);
    fields[k] = v;
    canonical += k + "=" + v + "\n";
  }
  const std::string digest = service::md5Hex(canonical);
  if (c.store.pool->dialect() == store::Dialect::Postgresql) {
    // Concurrent writers: the record is stored on the request's own connection.
    auto added = c.store.tracking.add(form->at("appId"), *millis, digest, fields.dump(), now,
                                      limits.trackBudgetBytesPerDay);
    later([&c, added, m = *millis] { return stored(c, added, m); });
    return;
  }
  // SQLite writes one transaction at a time: the record joins the writer's next batch rather than
  // waiting for SQLite's write lock, and is answered once that batch has committed.
  auto added = std::make_shared<store::TrackingRepo::Added>(store::TrackingRepo::Added::Repeated);
  store::Writer::Job job;
  job.run = [added, quizId = form->at("appId"), m = *millis, digest, json = fields.dump(), now,
             budget = limits.trackBudgetBytesPerDay](store::Connection& db) {
    *added = store::TrackingRepo::addIn(db, quizId, m, digest, json, now, budget);
    return *added == store::TrackingRepo::Added::Stored;
  };
  job.done = [&c, added, m = *millis, later](std::exception_ptr failed) {
    later([&c, added, m, failed] {
      if (failed) std::rethrow_exception(failed);
      return stored(c, *added, m);
    });
  };
  c.store.writer->submit(std::move(job));
}

}  // namespace

// Usage records: each is stored once, however often it is posted, and every post is acknowledged
// with its currentMillis, also one dropped because the quiz's tracking budget of the day is spent
// (so devices stop sending it). 413 for a field or record over its size limit, 429 past the rate
// per client address.
void registerTrackingRoutes(Router& r, Context& c) {
  r.addDeferred("POST", "/track", [&c](const Request& req, Later later) { track(c, req, later); });
}

}  // namespace quiz::http
