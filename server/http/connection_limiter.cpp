/*
 * Keeps the total and the per-key counts under one mutex; a Slot's destructor gives back what
 * admit took, and the last one wakes waitUntilNone.
 */
#include "http/connection_limiter.hpp"

#include "http/client_address.hpp"

namespace quiz::http {

ConnectionLimiter::Slot::~Slot() {
  if (limiter_) limiter_->release(key_);
}

std::optional<ConnectionLimiter::Slot> ConnectionLimiter::admit(const boost::asio::ip::address& client) {
  std::string key = addressKey(client);
  std::lock_guard lock(mutex_);
  // Comes before the map lookup, which inserts a missing key with 0: a refusal here leaves no
  // entry behind.
  if (total_ && open_ >= total_) return std::nullopt;
  size_t& mine = byAddress_[key];
  if (perAddress_ && mine >= perAddress_) return std::nullopt;
  ++mine;
  ++open_;
  return Slot(this, std::move(key));
}

void ConnectionLimiter::release(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = byAddress_.find(key);
  if (--it->second == 0) byAddress_.erase(it);
  if (--open_ == 0) none_.notify_all();
}

bool ConnectionLimiter::waitUntilNone(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return none_.wait_until(lock, deadline, [this] { return open_ == 0; });
}

}  // namespace quiz::http
