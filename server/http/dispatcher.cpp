#include "http/dispatcher.hpp"

#include <chrono>
#include <cstdio>

#include "http/client_address.hpp"
#include "http/target.hpp"
#include "service/codec.hpp"
#include "store/connection.hpp"

namespace quiz::http {

// One request from its arrival to its answer.
struct Dispatcher::Pending {
  Request request;
  std::chrono::steady_clock::time_point start;
  size_t index = 0;  // the route's metrics slot
  Post post;
  Done done;
};

namespace {

// Runs make; a failure of the store becomes 503, any other failure 500.
Response answerOf(const std::function<Response()>& make) {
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

void Dispatcher::route(const std::shared_ptr<Pending>& p, const std::string& target) const {
  Request& r = p->request;
  auto t = decodeTarget(target);
  if (!t) return finish(*p, refuse(400));
  r.query = std::move(t->query);
  auto m = router_.match(r.method, t->segments);
  if (!m) return finish(*p, refuse(router_.pathKnown(t->segments) ? 405 : 404));
  p->index = m->route;
  r.path = std::move(t->path);
  router_.call(*m, r, [this, p](std::function<Response()> make) {
    p->post([this, p, make = std::move(make)] { finish(*p, answerOf(make)); });
  });
}

void Dispatcher::handle(const std::string& method, const std::string& target, const std::string& contentType,
                        std::string body, const std::string& peer, const RequestHeaders& headers, Post post,
                        Done done) const {
  auto p = std::make_shared<Pending>();
  p->start = std::chrono::steady_clock::now();
  p->post = std::move(post);
  p->done = std::move(done);
  p->index = metrics_.unmatched();
  Request& r = p->request;
  r.client = clientAddress(peer, headers.forwardedFor, trustedProxies_);
  r.idempotencyKey = headers.idempotencyKey;
  r.method = method;
  r.contentType = contentType;
  r.body = std::move(body);
  Response failed = answerOf([&] {
    route(p, target);
    return Response{};
  });
  if (failed.status != 200) finish(*p, std::move(failed));
}

void Dispatcher::finish(Pending& p, Response res) const {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.start).count();
  metrics_.record(p.index, res.status, seconds);
  const std::string& name = p.index < router_.names().size() ? router_.names()[p.index] : std::string("unmatched");
  log_.write(p.request.client, p.request.method, name, res.status, res.body.size(), seconds);
  p.done(std::move(res));
}

void Dispatcher::recordRefusal(const std::string& client, int status) const {
  metrics_.record(metrics_.unmatched(), status, 0);
  log_.write(client, "-", "unmatched", status, 0, 0);
}

}  // namespace quiz::http
