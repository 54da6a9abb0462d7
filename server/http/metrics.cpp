/*
 * Counts requests in per-route atomics and renders the totals as text on demand. Names and
 * counters share one index, fixed in the constructor. Recording threads only do independent
 * relaxed adds, and prometheusText reads the same counters while they run, so one export may catch
 * a request in one series and not yet in another.
 */
#include "http/metrics.hpp"

#include <sstream>

namespace quiz::http {

Metrics::Metrics(std::vector<std::string> routeNames) : names_(std::move(routeNames)) {
  // Added before the array is sized, because unmatched() is the last index: three routes give
  // index 3 and four slots.
  names_.push_back("unmatched");
  routes_ = std::make_unique<PerRoute[]>(names_.size());
}

void Metrics::record(size_t route, int status, double seconds) {
  PerRoute& r = routes_[route < names_.size() ? route : unmatched()];
  // 404 gives 3, the 4xx slot. A status outside 100 to 599 enters no class but is still timed
  // below.
  int cls = status / 100 - 1;
  if (cls >= 0 && cls < 5) r.byClass[cls].fetch_add(1, std::memory_order_relaxed);
  // Upper bounds are inclusive: 0.001 s stops at index 1, while 3 s passes all nine bounds and
  // lands in the extra last slot.
  size_t b = 0;
  while (b < kBuckets.size() && seconds > kBuckets[b]) ++b;
  r.buckets[b].fetch_add(1, std::memory_order_relaxed);
  r.micros.fetch_add(uint64_t(seconds * 1e6), std::memory_order_relaxed);
}

std::string Metrics::prometheusText() const {
  std::ostringstream out;
  out << "# HELP quiz_http_requests_total Requests answered, by route and status class.\n"
         "# TYPE quiz_http_requests_total counter\n";
  for (size_t i = 0; i < names_.size(); ++i)
    for (int c = 0; c < 5; ++c)
      if (auto n = routes_[i].byClass[c].load())
        out << "quiz_http_requests_total{route=\"" << names_[i] << "\",status=\"" << c + 1 << "xx\"} " << n << "\n";
  out << "# HELP quiz_http_errors_total Requests answered with a status of 400 or more, by route.\n"
         "# TYPE quiz_http_errors_total counter\n";
  for (size_t i = 0; i < names_.size(); ++i) {
    uint64_t n = routes_[i].byClass[3].load() + routes_[i].byClass[4].load();
    out << "quiz_http_errors_total{route=\"" << names_[i] << "\"} " << n << "\n";
  }
  out << "# HELP quiz_http_request_seconds Time from a complete request to its answer.\n"
         "# TYPE quiz_http_request_seconds histogram\n";
  for (size_t i = 0; i < names_.size(); ++i) {
    const PerRoute& r = routes_[i];
    // Slots hold separate counts, but each exported bucket includes the smaller ones: 2, 1, 0 is
    // written as 2, 3, 3.
    uint64_t cumulative = 0;
    std::string label = "route=\"" + names_[i] + "\"";
    for (size_t b = 0; b <= kBuckets.size(); ++b) {
      cumulative += r.buckets[b].load();
      out << "quiz_http_request_seconds_bucket{" << label << ",le=\"";
      if (b < kBuckets.size()) out << kBuckets[b]; else out << "+Inf";
      out << "\"} " << cumulative << "\n";
    }
    out << "quiz_http_request_seconds_sum{" << label << "} " << double(r.micros.load()) / 1e6 << "\n";
    // Reusing the running sum keeps the count equal to the +Inf bucket even while requests are
    // being recorded.
    out << "quiz_http_request_seconds_count{" << label << "} " << cumulative << "\n";
  }
  out << "# HELP quiz_http_connections_refused_total Connections closed unanswered for being over a connection cap.\n"
         "# TYPE quiz_http_connections_refused_total counter\n"
         "quiz_http_connections_refused_total "
      << refusedConnections_.load() << "\n"
      << "# HELP quiz_http_failures_total Failures of the server while it read, routed or answered a request; each closed its connection.\n"
         "# TYPE quiz_http_failures_total counter\n"
         "quiz_http_failures_total "
      << failures_.load() << "\n";
  return out.str();
}

}  // namespace quiz::http
