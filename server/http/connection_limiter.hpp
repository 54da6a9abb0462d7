#pragma once
// Counts the open connections, in all and per client address, against their caps. admit() hands out
// a Slot that holds one place until it is destroyed; every Slot must be gone before the limiter.
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace quiz::http {

class ConnectionLimiter {
 public:
  // total, perAddress: the caps; 0 for no cap.
  ConnectionLimiter(size_t total, size_t perAddress) : total_(total), perAddress_(perAddress) {}
  ConnectionLimiter(const ConnectionLimiter&) = delete;
  ConnectionLimiter& operator=(const ConnectionLimiter&) = delete;

  class Slot {
   public:
    Slot(Slot&& other) noexcept : limiter_(std::exchange(other.limiter_, nullptr)), key_(std::move(other.key_)) {}
    Slot& operator=(Slot&&) = delete;
    ~Slot();

   private:
    friend class ConnectionLimiter;
    Slot(ConnectionLimiter* limiter, std::string key) : limiter_(limiter), key_(std::move(key)) {}
    ConnectionLimiter* limiter_;
    std::string key_;
  };

  // A place for one more connection from the address (counted under its addressKey); nullopt when
  // either cap is reached.
  std::optional<Slot> admit(const boost::asio::ip::address& client);
  // Blocks until no Slot is held or the deadline has passed; true when none is held.
  bool waitUntilNone(std::chrono::steady_clock::time_point deadline);

 private:
  void release(const std::string& key);

  const size_t total_, perAddress_;
  std::mutex mutex_;
  std::condition_variable none_;
  size_t open_ = 0;
  std::unordered_map<std::string, size_t> byAddress_;  // only addresses with an open connection
};

}  // namespace quiz::http
