#include <algorithm>

#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"

namespace quiz::http {
namespace {

Response track(Context& c, const Request& req) {
  const auto& limits = c.guards.limits;
  int64_t now = c.now();
  if (!c.guards.tracks.take(req.client, now)) return refuse(429);
  auto form = service::parseForm(req.body);
  if (!form || !form->count("appId") || !form->count("currentMillis")) return refuse(400);
  auto millis = wholeNumber(form->at("currentMillis"));
  if (!millis) return refuse(400);
  if (!c.store.quizzes.find(form->at("appId"))) return refuse(404);
  nlohmann::json fields = nlohmann::json::object();
  std::string canonical;
  size_t recordBytes = 0;
  for (const auto& [k, v] : *form) {  // a std::map: sorted, so equal records give equal digests
    if (limits.trackFieldLimitBytes && std::max(k.size(), v.size()) > limits.trackFieldLimitBytes) return refuse(413);
    recordBytes += k.size() + v.size();
    if (limits.trackRecordLimitBytes && recordBytes > limits.trackRecordLimitBytes) return refuse(413);
    fields[k] = v;
    canonical += k + "=" + v + "\n";
  }
  auto added = c.store.tracking.add(form->at("appId"), *millis, service::md5Hex(canonical), fields.dump(), now,
                                    limits.trackBudgetBytesPerDay);
  if (added == store::TrackingRepo::Added::OverBudget) c.guards.droppedTrackRecords.fetch_add(1);
  return jsonAnswer({{"success", true}, {"message", *millis}});
}

}  // namespace

// Usage records: each is stored once, however often it is posted, and every post is acknowledged
// with its currentMillis, also one dropped because the quiz's tracking budget of the day is spent
// (so devices stop sending it). 413 for a field or record over its size limit, 429 past the rate
// per client address.
void registerTrackingRoutes(Router& r, Context& c) {
  r.add("POST", "/track", [&c](const Request& req) { return track(c, req); });
}

}  // namespace quiz::http
