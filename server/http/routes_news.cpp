#include "http/route_helpers.hpp"
#include "http/routes.hpp"

namespace quiz::http {

// The quiz's news line as {"message", "url"}; an empty body when there is none.
void registerNewsRoutes(Router& r, Context& c) {
  r.add("GET", "/news/:quiz", [&c](const Request& req) {
    if (!c.store.quizzes.find(req.params[0])) return refuse(404);
    auto n = c.store.news.get(req.params[0]);
    if (!n) return json("");
    return jsonAnswer({{"message", n->message}, {"url", n->url}});
  });
}

}  // namespace quiz::http
