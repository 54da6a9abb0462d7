#pragma once
// A token bucket per key (a client address, a uid), in this process's memory: each key may spend
// `rate` tokens, refilled evenly over `periodMs`. With several processes behind a proxy each one
// keeps its own buckets. Thread-safe. A rate of 0 switches the limit off.
//
// At most maxKeys buckets are kept. A new key beyond them makes room by forgetting one bucket: the one
// that is full again first, which is a full one where there is one (forgetting it loses nothing), else
// the one that has the least of its allowance left to regain. So a key that used up its allowance
// keeps its empty bucket while any other key has more tokens, however many keys come and go.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "http/client_address.hpp"

namespace quiz::http {

class RateLimiter {
 public:
  static constexpr size_t kMaxKeys = 65536;

  RateLimiter(unsigned rate, int64_t periodMs, size_t maxKeys = kMaxKeys)
      : rate_(rate), periodMs_(periodMs), maxKeys_(maxKeys) {}
  RateLimiter(const RateLimiter&) = delete;
  RateLimiter& operator=(const RateLimiter&) = delete;

  // Spends one token of key at time now; false (nothing spent) when its bucket is empty.
  bool take(const std::string& key, int64_t now);
  // Whether key has a token left, without spending it.
  bool allows(const std::string& key, int64_t now);
  // Spends one token if there is one left.
  void spend(const std::string& key, int64_t now) { take(key, now); }
  // Returns a token that take() spent on something that then did not happen.
  void giveBack(const std::string& key, int64_t now);

 private:
  using FullAt = std::multimap<double, const std::string*>;  // keys by when their bucket is full again
  struct Bucket {
    double tokens = 0;
    int64_t at = 0;
    FullAt::iterator fullAt;
  };
  // The key's bucket refilled up to now, made (full) when there is none; under the lock.
  Bucket& refilled(const std::string& key, int64_t now);
  void refill(Bucket& b, int64_t now) const;
  // Sets the bucket's tokens and files it under its new time of being full again.
  void setTokens(Bucket& b, double tokens);

  const unsigned rate_;
  const int64_t periodMs_;
  const size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;  // its keys stay in place, so fullAt_ points at them
  FullAt fullAt_;
};

// A RateLimiter of client addresses, each counted under its addressKey (an IPv6 address by its /64).
class AddressRateLimiter {
 public:
  AddressRateLimiter(unsigned rate, int64_t periodMs) : limiter_(rate, periodMs) {}
  bool take(const std::string& address, int64_t now) { return limiter_.take(addressKey(address), now); }
  bool allows(const std::string& address, int64_t now) { return limiter_.allows(addressKey(address), now); }
  void spend(const std::string& address, int64_t now) { limiter_.spend(addressKey(address), now); }
  void giveBack(const std::string& address, int64_t now) { limiter_.giveBack(addressKey(address), now); }

 private:
  RateLimiter limiter_;
};

}  // namespace quiz::http
