#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"
#include "service/random.hpp"

namespace quiz::http {

// Issues a new player id for the quiz. Answer: hex of uid "#" MD5(uid salt + uid), as text.
void registerIdentityRoutes(Router& r, Context& c) {
  r.add("GET", "/uid", [&c](const Request& req) {
    auto id = queryValue(req, "quizId");
    if (!id) return refuse(400);
    auto quiz = c.store.quizzes.find(*id);
    if (!quiz) return refuse(404);
    std::string uid = service::randomUid();
    c.store.players.create(quiz->id, uid, c.now());
    return text(service::toHex(uid + "#" + service::checksum(uid, quiz->uidSalt)));
  });
}

}  // namespace quiz::http
