#pragma once
// The limits against abuse that this process keeps in memory: request rates per client address
// and per uid, the count of tracking records dropped over the budget, and when idle players are
// next removed. One per App; the routes reach it through the Context.
#include <atomic>
#include <cstdint>
#include <string>

#include "http/rate_limiter.hpp"
#include "service/config.hpp"

namespace quiz::http {

struct Guards {
  explicit Guards(const service::Limits& l);
  // Prometheus text of the counters kept here.
  std::string prometheusText() const;
  // True for exactly one caller once the clean-up interval has passed since the last true.
  bool cleanupDue(int64_t now);

  const service::Limits limits;
  AddressRateLimiter uids;                 // GET /uid per client address
  AddressRateLimiter tracks;               // POST /track per client address
  AddressRateLimiter wrongJoinsByAddress;  // failed joins per client address
  RateLimiter wrongJoinsByUid;             // failed joins per uid
  AddressRateLimiter groupsByAddress;      // groups created per client address
  RateLimiter groupsByUid;                 // groups created per uid
  std::atomic<uint64_t> droppedTrackRecords{0};

 private:
  static constexpr int64_t kCleanupIntervalMs = 3600 * 1000;
  std::atomic<int64_t> nextCleanup_{0};
};

}  // namespace quiz::http
