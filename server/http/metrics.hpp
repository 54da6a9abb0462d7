#pragma once
// Per-route request counts by status class, error counts and a latency histogram, exported in the
// Prometheus text format. Recording is lock-free; routes are fixed when the object is made.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace quiz::http {

class Metrics {
 public:
  // routeNames: one per route; an extra entry "unmatched" counts requests no route took.
  explicit Metrics(std::vector<std::string> routeNames);
  size_t unmatched() const { return names_.size() - 1; }
  void record(size_t route, int status, double seconds);
  void refuseConnection() { refusedConnections_.fetch_add(1, std::memory_order_relaxed); }
  void fail() { failures_.fetch_add(1, std::memory_order_relaxed); }
  std::string prometheusText() const;

 private:
  static constexpr std::array<double, 9> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.1, 0.5, 2.5};
  struct PerRoute {
    std::array<std::atomic<uint64_t>, 5> byClass{};  // 1xx..5xx
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets{};
    std::atomic<uint64_t> micros{0};
  };
  std::vector<std::string> names_;
  std::unique_ptr<PerRoute[]> routes_;
  std::atomic<uint64_t> refusedConnections_{0};
  std::atomic<uint64_t> failures_{0};
};

}  // namespace quiz::http
