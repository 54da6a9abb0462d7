#pragma once
// Route registration, one function per service the app's property file points at.
#include <functional>
#include <string>

#include "http/context.hpp"
#include "http/router.hpp"

namespace quiz::http {

void registerIdentityRoutes(Router& r, Context& c);   // GET /uid?quizId=
void registerSubmissionRoutes(Router& r, Context& c); // POST /highscore
void registerRankingRoutes(Router& r, Context& c);    // GET /highscore/..., /bestgames..., /ownhighscore/...
void registerGroupRoutes(Router& r, Context& c);      // GET /group/create|all|join|optout/...
void registerContentRoutes(Router& r, Context& c);    // GET /content/<quizId>/version|package/<version>
void registerTrackingRoutes(Router& r, Context& c);   // POST /track
void registerNewsRoutes(Router& r, Context& c);       // GET /news/<quizId>
// GET /healthz and GET /metrics; metricsText is called per request.
void registerOpsRoutes(Router& r, Context& c, std::function<std::string()> metricsText);

}  // namespace quiz::http
