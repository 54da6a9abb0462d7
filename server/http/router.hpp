#pragma once
// Routes: a method, a path pattern whose ':name' segments capture one decoded segment each, a
// name for metrics and logs, and a handler. Routes are matched in registration order.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "http/message.hpp"

namespace quiz::http {

using Handler = std::function<Response(const Request&)>;
// A route that answers later: it calls the Later it is given exactly once, from any thread, with the
// work that makes its answer; that work runs on the request's own connection, where its exceptions
// are answered as a handler's are.
using Later = std::function<void(std::function<Response()>)>;
using DeferredHandler = std::function<void(const Request&, Later)>;

class Router {
 public:
  void add(std::string method, std::string pattern, Handler handler);
  void addDeferred(std::string method, std::string pattern, DeferredHandler handler);

  struct Match {
    size_t route;  // index into names()
    std::vector<std::string> params;
  };
  // The first route whose method and pattern fit the decoded path segments; nullopt when none does.
  std::optional<Match> match(const std::string& method, const std::vector<std::string>& segments) const;
  // True if some route fits the segments with any method (so a wrong method is answered with 405).
  bool pathKnown(const std::vector<std::string>& segments) const;
  // Whether the route answers later (added with addDeferred).
  bool deferred(const Match& m) const { return !routes_[m.route].handler; }
  // Runs a route that answers at once.
  Response answer(Match m, Request& r) const;
  // Runs a route that answers later.
  void call(Match m, Request& r, Later later) const;
  const std::vector<std::string>& names() const { return names_; }

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Handler handler;            // one of the two
    DeferredHandler deferred;
  };
  std::optional<std::vector<std::string>> fit(const Route& r, const std::vector<std::string>& segments) const;
  std::vector<Route> routes_;
  std::vector<std::string> names_;  // "METHOD pattern"
};

// "/a/b" into {"a", "b"}; segments are not decoded.
std::vector<std::string> splitPath(const std::string& path);

}  // namespace quiz::http
