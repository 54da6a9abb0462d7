/*
 * Works out which address a request counts for, and the text that limits count it under. Proxies
 * are matched as exact strings, so the configured list has to spell each address the way to_string
 * does.
 */
#include "http/client_address.hpp"

#include <algorithm>

namespace quiz::http {

namespace {

bool trusted(const std::string& address, const std::vector<std::string>& proxies) {
  return std::find(proxies.begin(), proxies.end(), address) != proxies.end();
}

}  // namespace

std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  if (forwardedFor.empty() || !trusted(peer, trustedProxies)) return peer;
  std::string client = peer;
  size_t end = forwardedFor.size();
  // With P a trusted proxy, "A, P" gives P first; end then moves to the comma and the second pass
  // returns A.
  while (end > 0) {
    size_t comma = forwardedFor.rfind(',', end - 1);
    size_t start = comma == std::string::npos ? 0 : comma + 1;
    std::string hop = forwardedFor.substr(start, end - start);
    hop.erase(0, hop.find_first_not_of(" \t"));
    // For a blank entry find_last_not_of gives npos, and npos + 1 wraps to 0, so hop ends up
    // empty, fails to parse and ends the walk.
    hop.erase(hop.find_last_not_of(" \t") + 1);
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(hop, ec);
    if (ec) return client;
    client = address.to_string();
    if (!trusted(client, trustedProxies)) return client;
    if (comma == std::string::npos) break;
    end = comma;
  }
  return client;
}

std::string addressKey(const boost::asio::ip::address& address) {
  if (address.is_v4()) return address.to_string();
  auto v6 = address.to_v6();
  if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  auto bytes = v6.to_bytes();
  // Clears the lower 64 bits, so addresses that differ only there share one key.
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

std::string addressKey(const std::string& address) {
  boost::system::error_code ec;
  auto parsed = boost::asio::ip::make_address(address, ec);
  return ec ? address : addressKey(parsed);
}

}  // namespace quiz::http
