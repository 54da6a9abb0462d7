/*
 * Assembles the service in the order its parts depend on one another: the routes first, then the
 * metrics made from the route names, then the dispatcher that uses both.
 */
#include "http/app.hpp"

#include "http/routes.hpp"

namespace quiz::http {

App::App(store::Store& store, std::function<int64_t()> now, FILE* log, const service::Limits& limits)
    : guards_(limits), context_{store, std::move(now), guards_}, log_(log) {
  registerIdentityRoutes(router_, context_);
  registerSubmissionRoutes(router_, context_);
  registerRankingRoutes(router_, context_);
  registerGroupRoutes(router_, context_);
  registerContentRoutes(router_, context_);
  registerTrackingRoutes(router_, context_);
  registerNewsRoutes(router_, context_);
  // metrics_ is still null here; the lambda reads it only when called, which must not happen
  // before the constructor has set it.
  registerOpsRoutes(router_, context_, [this] { return metrics_->prometheusText() + guards_.prometheusText(); });
  metrics_ = std::make_unique<Metrics>(router_.names());
  dispatcher_ = std::make_unique<Dispatcher>(router_, *metrics_, log_, limits.trustedProxies);
}

}  // namespace quiz::http
