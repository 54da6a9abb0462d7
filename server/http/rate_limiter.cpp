/*
 * Keeps buckets by key beside an index ordered by when each is full again; every bucket holds the
 * iterator of its one index entry. Changes to a token count by take and giveBack go through
 * refilled, then setTokens, under the mutex.
 */
#include "http/rate_limiter.hpp"

#include <algorithm>

namespace quiz::http {

RateLimiter::Bucket& RateLimiter::refilled(const std::string& key, int64_t now) {
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxKeys_ && !fullAt_.empty()) {
      auto first = fullAt_.begin();
      buckets_.erase(*first->second);
      fullAt_.erase(first);
    }
    it = buckets_.emplace(key, Bucket{double(rate_), now, {}}).first;
    it->second.fullAt = fullAt_.emplace(double(now), &it->first);
    return it->second;
  }
  refill(it->second, now);
  return it->second;
}

void RateLimiter::refill(Bucket& b, int64_t now) const {
  // A clock that steps back adds nothing and leaves the bucket's time alone, so no interval is
  // credited twice.
  if (now <= b.at) return;
  // The time of being full again stays as it is: the bucket fills towards it.
  b.tokens = std::min(double(rate_), b.tokens + double(now - b.at) * rate_ / double(periodMs_));
  b.at = now;
}

void RateLimiter::setTokens(Bucket& b, double tokens) {
  b.tokens = tokens;
  // Read before the erase, which destroys the entry holding this pointer.
  const std::string* key = b.fullAt->second;
  fullAt_.erase(b.fullAt);
  // Counts from b.at, so the bucket must be refilled first. At rate 10 per 60000 ms, 7 tokens are
  // full 18000 ms later.
  b.fullAt = fullAt_.emplace(double(b.at) + (rate_ - tokens) * double(periodMs_) / rate_, key);
}

bool RateLimiter::take(const std::string& key, int64_t now) {
  if (rate_ == 0) return true;
  std::lock_guard lock(mutex_);
  Bucket& b = refilled(key, now);
  if (b.tokens < 1) return false;
  setTokens(b, b.tokens - 1);
  return true;
}

bool RateLimiter::allows(const std::string& key, int64_t now) {
  if (rate_ == 0) return true;
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(key);
  // An unknown key would start full, so no bucket is made.
  if (it == buckets_.end()) return true;
  refill(it->second, now);
  return it->second.tokens >= 1;
}

void RateLimiter::giveBack(const std::string& key, int64_t now) {
  if (rate_ == 0) return;
  std::lock_guard lock(mutex_);
  Bucket& b = refilled(key, now);
  setTokens(b, std::min(double(rate_), b.tokens + 1));
}

}  // namespace quiz::http
