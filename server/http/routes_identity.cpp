#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"
#include "service/random.hpp"

namespace quiz::http {

namespace {

constexpr int64_t kDay = 86400 * 1000;

// Once an hour per process: players issued a uid long ago that never played, joined or registered
// go, and so do submission keys older than they replay. Runs where players are made, so a
// process that issues no uids has none to remove.
void cleanUp(Context& c, int64_t now) {
  const auto& l = c.guards.limits;
  if (!c.guards.cleanupDue(now)) return;
  if (l.idempotencyKeyDays) c.store.scores.forgetSubmissions(now - l.idempotencyKeyDays * kDay);
  if (l.idlePlayerDays) c.store.players.removeIdle(now - l.idlePlayerDays * kDay);
}

}  // namespace

// Issues a new player id for the quiz. Answer: hex of uid "#" MD5(uid salt + uid), as text; 429
// past the rate per client address.
void registerIdentityRoutes(Router& r, Context& c) {
  r.add("GET", "/uid", [&c](const Request& req) {
    int64_t now = c.now();
    if (!c.guards.uids.take(req.client, now)) return refuse(429);
    cleanUp(c, now);
    auto id = queryValue(req, "quizId");
    if (!id) return refuse(400);
    auto quiz = c.store.quizzes.find(*id);
    if (!quiz) return refuse(404);
    std::string uid = service::randomUid();
    c.store.players.create(quiz->id, uid, now);
    return text(service::toHex(uid + "#" + service::checksum(uid, quiz->uidSalt)));
  });
}

}  // namespace quiz::http
