/*
 * Keeps two counts under one mutex, of all open connections and of those per address key; admit
 * raises both, and the end of the Slot it returned lowers both.
 */
#include "http/connection_limiter.hpp"

namespace quiz::http {

ConnectionLimiter::Slot::~Slot() {
  // A moved-from Slot has a null limiter, so a place is given back once however often its Slot was
  // moved.
  if (limiter_) limiter_->release(key_);
}

std::string ConnectionLimiter::keyOf(const boost::asio::ip::address& a) {
  if (a.is_v4()) return a.to_string();
  auto v6 = a.to_v6();
  if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  auto bytes = v6.to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

std::optional<ConnectionLimiter::Slot> ConnectionLimiter::admit(const boost::asio::ip::address& client) {
  std::string key = keyOf(client);
  std::lock_guard lock(mutex_);
  // Tested before the map is touched, so a refusal here leaves no entry with a count of zero; the
  // refusal below happens only for an address that already has open connections.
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
