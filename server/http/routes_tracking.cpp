#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"

namespace quiz::http {
namespace {

Response track(Context& c, const Request& req) {
  auto form = service::parseForm(req.body);
  if (!form || !form->count("appId") || !form->count("currentMillis")) return refuse(400);
  auto millis = wholeNumber(form->at("currentMillis"));
  if (!millis) return refuse(400);
  if (!c.store.quizzes.find(form->at("appId"))) return refuse(404);
  nlohmann::json fields = nlohmann::json::object();
  std::string canonical;
  for (const auto& [k, v] : *form) {  // a std::map: sorted, so equal records give equal digests
    fields[k] = v;
    canonical += k + "=" + v + "\n";
  }
  c.store.tracking.add(form->at("appId"), *millis, service::md5Hex(canonical), fields.dump(), c.now());
  return jsonAnswer({{"success", true}, {"message", *millis}});
}

}  // namespace

// Usage records: each is stored once, however often it is posted, and every post is acknowledged
// with its currentMillis.
void registerTrackingRoutes(Router& r, Context& c) {
  r.add("POST", "/track", [&c](const Request& req) { return track(c, req); });
}

}  // namespace quiz::http
