/*
 * Carries a request from its raw form to a recorded answer. handle resolves the client address,
 * decodes the target and matches a route; it runs the route at once or, for a deferred one, leaves
 * a Pending with the state the later answer needs. Both ways end in finish, which records the
 * metrics, logs the line and then hands over the answer. Route work runs inside answerOf, so that
 * its exceptions become status codes.
 */
#include "http/dispatcher.hpp"

#include <chrono>
#include <cstdio>

#include "http/client_address.hpp"
#include "http/target.hpp"
#include "service/codec.hpp"
#include "store/connection.hpp"

namespace quiz::http {

// A request whose route answers later, from its arrival to its answer.
struct Dispatcher::Pending {
  // Owned here and not borrowed from handle, whose locals may be gone when the answer is made.
  Request request;
  std::chrono::steady_clock::time_point start;
  size_t index = 0;  // the route's metrics slot
  std::shared_ptr<Exchange> on;
  Exchange::Post post;
};

namespace {

// Runs make; a failure of the store becomes 503, any other failure 500.
template <typename Make>
Response answerOf(Make&& make) {
  try {
    return make();
  } catch (const store::DbError& e) {
    std::fprintf(stderr, "store failure: %s\n", e.what());
    return refuse(503);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "route failure: %s\n", e.what());
    return refuse(500);
  }
}

}  // namespace

void Dispatcher::handle(RawRequest raw, const std::string& peer, const std::shared_ptr<Exchange>& on) const {
  const auto start = std::chrono::steady_clock::now();
  Request r;
  r.client = clientAddress(peer, raw.headers.forwardedFor, trustedProxies_);
  r.idempotencyKey = std::move(raw.headers.idempotencyKey);
  r.method = raw.method;
  r.contentType = raw.contentType;
  r.body = std::move(raw.body);
  size_t index = metrics_.unmatched();
  std::shared_ptr<Pending> later;  // set once the route answers later
  Response res = answerOf([&]() -> Response {
    auto t = decodeTarget(raw.target);
    if (!t) return refuse(400);
    r.query = std::move(t->query);
    auto m = router_.match(r.method, t->segments);
    if (!m) return refuse(router_.pathKnown(t->segments) ? 405 : 404);
    // Set before the route runs, so that a route that throws is counted under its own name and not
    // as unmatched.
    index = m->route;
    r.path = std::move(t->path);
    if (!router_.deferred(*m)) return router_.answer(std::move(*m), r);
    // r is moved from here on, so what follows has to use later->request.
    later = std::make_shared<Pending>(Pending{std::move(r), start, index, on, on->later()});
    router_.call(std::move(*m), later->request, [this, p = later](std::function<Response()> make) {
      // Has an answerOf of its own, since the one in handle may have returned by the time make
      // runs. The captured p keeps the request and the exchange alive until finish is done.
      p->post([this, p, make = std::move(make)] { finish(p->request, p->start, p->index, answerOf(make), *p->on); });
    });
    // A placeholder; the real answer comes through the posted function.
    return {};
  });
  if (!later) return finish(r, start, index, std::move(res), *on);
  // A route that failed before it handed on its work is answered now.
  if (res.status != 200) finish(later->request, start, index, std::move(res), *on);
}

void Dispatcher::finish(const Request& r, std::chrono::steady_clock::time_point start, size_t index, Response res,
                        Exchange& on) const {
  // Measured from the arrival, so the time a deferred route spent waiting is included.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  metrics_.record(index, res.status, seconds);
  static const std::string unmatched = "unmatched";
  const std::string& name = index < router_.names().size() ? router_.names()[index] : unmatched;
  // The body size is read before the next step moves res away.
  log_.write(r.client, r.method, name, res.status, res.body.size(), seconds);
  on.answer(std::move(res));
}

// Does not call answer, as the connection has already replied itself. No route ran, so the method
// is logged as a dash and the time as 0.
void Dispatcher::recordRefusal(const std::string& client, int status) const {
  metrics_.record(metrics_.unmatched(), status, 0);
  log_.write(client, "-", "unmatched", status, 0, 0);
}

}  // namespace quiz::http
