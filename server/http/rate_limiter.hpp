#pragma once
// A token bucket per key (a client address, a uid), in this process's memory: each key may spend
// `rate` tokens, refilled evenly over `periodMs`. With several processes behind a proxy each one
// keeps its own buckets. Thread-safe. A rate of 0 switches the limit off.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quiz::http {

class RateLimiter {
 public:
  RateLimiter(unsigned rate, int64_t periodMs) : rate_(rate), periodMs_(periodMs) {}
  // Spends one token of key at time now; false (nothing spent) when its bucket is empty.
  bool take(const std::string& key, int64_t now);
  // Whether key has a token left, without spending it.
  bool allows(const std::string& key, int64_t now);
  // Spends one token if there is one left.
  void spend(const std::string& key, int64_t now) { take(key, now); }

 private:
  struct Bucket {
    double tokens = 0;
    int64_t at = 0;
  };
  // The key's bucket refilled up to now; under the lock.
  Bucket& refilled(const std::string& key, int64_t now);
  void forgetFullBuckets(int64_t now);

  // Buckets kept at most; beyond it full ones are forgotten, and if none is full all start over.
  static constexpr size_t kMaxKeys = 65536;
  unsigned rate_;
  int64_t periodMs_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace quiz::http
