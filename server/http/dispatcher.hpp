#pragma once
// Turns one raw request into an answer: splits and decodes the target, finds the route, runs it,
// and records metrics and the access-log line. Never throws: a route's failure becomes 500, a
// store that cannot be reached 503. A route may answer later (Router::addDeferred), from another
// thread; its answer is then made and handed over through the connection's own executor.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "http/access_log.hpp"
#include "http/message.hpp"
#include "http/metrics.hpp"
#include "http/router.hpp"

namespace quiz::http {

// The connection a request came on, as the dispatcher sees it.
class Exchange {
 public:
  virtual ~Exchange() = default;
  // Takes the request's answer, on the connection's executor; called exactly once per request.
  virtual void answer(Response r) = 0;
  // For a route that answers later: runs a function on the connection's executor (at once when
  // called there), once. Until then the request counts as pending work of the server's threads.
  using Post = std::function<void(std::function<void()>)>;
  virtual Post later() = 0;
};

// A request as it came, before its target is decoded.
struct RawRequest {
  std::string_view method, target, contentType;
  std::string body;
  RequestHeaders headers;
};

class Dispatcher {
 public:
  Dispatcher(const Router& router, Metrics& metrics, AccessLog& log, std::vector<std::string> trustedProxies = {})
      : router_(router), metrics_(metrics), log_(log), trustedProxies_(std::move(trustedProxies)) {}
  // peer: the address of the connection's other end. A route that answers at once is answered
  // before handle returns.
  void handle(RawRequest raw, const std::string& peer, const std::shared_ptr<Exchange>& on) const;
  // Counts and logs an answer the connection gave without a route (400, 408, 413, 431).
  void recordRefusal(const std::string& client, int status) const;
  // Counts a connection closed unanswered because it was over a connection cap.
  void recordRefusedConnection() const { metrics_.refuseConnection(); }
  // Counts a failure of the server's own in a request, which closed its connection.
  void recordFailure() const { metrics_.fail(); }

 private:
  struct Pending;
  void finish(const Request& r, std::chrono::steady_clock::time_point start, size_t index, Response res,
              Exchange& on) const;
  const Router& router_;
  Metrics& metrics_;
  AccessLog& log_;
  std::vector<std::string> trustedProxies_;
};

}  // namespace quiz::http
