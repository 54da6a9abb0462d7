/*
 * Finds the route for a request and runs its handler. Patterns are split once, at registration;
 * match() compares them with the request's segments and returns an index with the captured values,
 * which answer() or call() moves into the request. The caller picks between those two by
 * deferred(), since the route's other handler is empty and calling it would throw.
 */
#include "http/router.hpp"

namespace quiz::http {

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> out;
  // Skips the leading slash. A trailing one yields an empty last segment: "/a/" gives {"a", ""},
  // and "/" gives {""}.
  size_t start = 1;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

void Router::add(std::string method, std::string pattern, Handler handler) {
  // Built before method is moved from below; names_ and routes_ grow together, so one index serves
  // both.
  names_.push_back(method + " " + pattern);
  routes_.push_back({std::move(method), splitPath(pattern), std::move(handler), {}});
}

void Router::addDeferred(std::string method, std::string pattern, DeferredHandler handler) {
  names_.push_back(method + " " + pattern);
  routes_.push_back({std::move(method), splitPath(pattern), {}, std::move(handler)});
}

std::optional<std::vector<std::string>> Router::fit(const Route& r, const std::vector<std::string>& segments) const {
  if (segments.size() != r.segments.size()) return std::nullopt;
  std::vector<std::string> params;
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::string& p = r.segments[i];
    if (!p.empty() && p[0] == ':') {
      // A parameter needs text: "/group/all/" does not fit "/group/all/:uid".
      if (segments[i].empty()) return std::nullopt;
      params.push_back(segments[i]);
    } else if (p != segments[i]) {
      return std::nullopt;
    }
  }
  return params;
}

std::optional<Router::Match> Router::match(const std::string& method,
                                           const std::vector<std::string>& segments) const {
  for (size_t i = 0; i < routes_.size(); ++i) {
    if (routes_[i].method != method) continue;
    if (auto params = fit(routes_[i], segments)) return Match{i, std::move(*params)};
  }
  return std::nullopt;
}

bool Router::pathKnown(const std::vector<std::string>& segments) const {
  for (const auto& r : routes_)
    if (fit(r, segments)) return true;
  return false;
}

Response Router::answer(Match m, Request& r) const {
  r.params = std::move(m.params);
  return routes_[m.route].handler(r);
}

void Router::call(Match m, Request& r, Later later) const {
  r.params = std::move(m.params);
  routes_[m.route].deferred(r, std::move(later));
}

}  // namespace quiz::http
