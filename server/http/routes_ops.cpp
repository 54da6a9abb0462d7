#include "http/routes.hpp"

namespace quiz::http {

// /healthz answers "ok" when the store answers a query, 503 otherwise; /metrics the Prometheus text.
void registerOpsRoutes(Router& r, Context& c, std::function<std::string()> metricsText) {
  r.add("GET", "/healthz", [&c](const Request&) {
    c.store.pool->acquire()->query("SELECT 1");
    return text("ok");
  });
  r.add("GET", "/metrics", [metricsText](const Request&) {
    return Response{200, "text/plain; version=0.0.4", metricsText()};
  });
}

}  // namespace quiz::http
