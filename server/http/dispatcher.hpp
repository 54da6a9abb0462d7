#pragma once
// Turns one raw request into an answer: splits and decodes the target, finds the route, runs it,
// and records metrics and the access-log line. Never throws: a route's failure becomes 500, a
// store that cannot be reached 503. A route may answer later (Router::addDeferred), from another
// thread; its answer is then made and handed over through the connection's own executor.
#include <functional>
#include <memory>
#include <string>

#include "http/access_log.hpp"
#include "http/message.hpp"
#include "http/metrics.hpp"
#include "http/router.hpp"

namespace quiz::http {

class Dispatcher {
 public:
  Dispatcher(const Router& router, Metrics& metrics, AccessLog& log, std::vector<std::string> trustedProxies = {})
      : router_(router), metrics_(metrics), log_(log), trustedProxies_(std::move(trustedProxies)) {}
  // Runs a function on the connection's executor (at once when called there).
  using Post = std::function<void(std::function<void()>)>;
  using Done = std::function<void(Response)>;
  // peer: the address of the connection's other end. done is called exactly once, through post
  // (directly when the route answered before handle returned).
  void handle(const std::string& method, const std::string& target, const std::string& contentType, std::string body,
              const std::string& peer, const RequestHeaders& headers, Post post, Done done) const;
  // Counts and logs an answer the connection gave without a route (400, 408, 413, 431).
  void recordRefusal(const std::string& client, int status) const;
  // Counts a connection closed unanswered because it was over a connection cap.
  void recordRefusedConnection() const { metrics_.refuseConnection(); }

 private:
  struct Pending;
  void route(const std::shared_ptr<Pending>& p, const std::string& target) const;
  void finish(Pending& p, Response res) const;
  const Router& router_;
  Metrics& metrics_;
  AccessLog& log_;
  std::vector<std::string> trustedProxies_;
};

}  // namespace quiz::http
