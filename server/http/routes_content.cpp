#include "http/route_helpers.hpp"
#include "http/routes.hpp"

namespace quiz::http {

// Content update: the newest published version as decimal digits, and each package's bytes.
// An unknown quiz, a quiz without packages and an unknown version answer 404.
void registerContentRoutes(Router& r, Context& c) {
  r.add("GET", "/content/:quiz/version", [&c](const Request& req) {
    auto v = c.store.packages.newest(req.params[0]);
    if (!v) return refuse(404);
    return text(std::to_string(*v));
  });
  r.add("GET", "/content/:quiz/package/:version", [&c](const Request& req) {
    auto version = wholeNumber(req.params[1]);
    if (!version) return refuse(404);
    auto bytes = c.store.packages.bytes(req.params[0], *version);
    if (!bytes) return refuse(404);
    return Response{200, "application/zip", std::move(*bytes)};
  });
}

}  // namespace quiz::http
