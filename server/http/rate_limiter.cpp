/*
 * Refills buckets lazily, without a timer: take() and allows() bring a key's bucket up to now
 * under mutex_, then compare it with one token. A key not in the map starts full. Forgetting a
 * full bucket thus changes nothing for its key.
 */
#include "http/rate_limiter.hpp"

#include <algorithm>

namespace quiz::http {

RateLimiter::Bucket& RateLimiter::refilled(const std::string& key, int64_t now) {
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= kMaxKeys) forgetFullBuckets(now);
    return buckets_.emplace(key, Bucket{double(rate_), now}).first->second;
  }
  Bucket& b = it->second;
  if (now > b.at) {
    // With rate 10 and a period of 60000 ms, 6000 ms add one token, capped at 10.
    b.tokens = std::min(double(rate_), b.tokens + double(now - b.at) * rate_ / double(periodMs_));
    b.at = now;
  }
  return b;
}

void RateLimiter::forgetFullBuckets(int64_t now) {
  std::erase_if(buckets_, [&](const auto& kv) {
    return kv.second.tokens + double(now - kv.second.at) * rate_ / double(periodMs_) >= rate_;
  });
  if (buckets_.size() >= kMaxKeys) buckets_.clear();
}

bool RateLimiter::take(const std::string& key, int64_t now) {
  if (rate_ == 0) return true;
  std::lock_guard lock(mutex_);
  Bucket& b = refilled(key, now);
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

bool RateLimiter::allows(const std::string& key, int64_t now) {
  if (rate_ == 0) return true;
  std::lock_guard lock(mutex_);
  return refilled(key, now).tokens >= 1;
}

}  // namespace quiz::http
