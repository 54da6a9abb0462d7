#include "http/dispatcher.hpp"

#include <chrono>
#include <cstdio>

#include "http/client_address.hpp"
#include "http/target.hpp"
#include "service/codec.hpp"
#include "store/connection.hpp"

namespace quiz::http {

Response Dispatcher::route(Request& r, const std::string& target, size_t* routeIndex) const {
  auto t = decodeTarget(target);
  if (!t) return refuse(400);
  r.query = std::move(t->query);
  auto m = router_.match(r.method, t->segments);
  if (!m) return refuse(router_.pathKnown(t->segments) ? 405 : 404);
  *routeIndex = m->route;
  r.path = std::move(t->path);
  return router_.call(*m, r);
}

Response Dispatcher::handle(const std::string& method, const std::string& target, const std::string& contentType,
                            std::string body, const std::string& peer, const RequestHeaders& headers) const {
  auto start = std::chrono::steady_clock::now();
  Request r;
  r.client = clientAddress(peer, headers.forwardedFor, trustedProxies_);
  r.idempotencyKey = headers.idempotencyKey;
  const std::string& client = r.client;
  r.method = method;
  r.contentType = contentType;
  r.body = std::move(body);
  size_t index = metrics_.unmatched();
  Response res;
  try {
    res = route(r, target, &index);
  } catch (const store::DbError& e) {
    std::fprintf(stderr, "store failure: %s\n", e.what());
    res = refuse(503);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "route failure: %s\n", e.what());
    res = refuse(500);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  metrics_.record(index, res.status, seconds);
  const std::string& name = index < router_.names().size() ? router_.names()[index] : std::string("unmatched");
  log_.write(client, method, name, res.status, res.body.size(), seconds);
  return res;
}

void Dispatcher::recordRefusal(const std::string& client, int status) const {
  metrics_.record(metrics_.unmatched(), status, 0);
  log_.write(client, "-", "unmatched", status, 0, 0);
}

}  // namespace quiz::http
