/*
 * Walks the forwarded list from its right end and stops at the first hop that is not a trusted
 * proxy, so entries a client put further left are not reached.
 */
#include "http/client_address.hpp"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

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
  while (end > 0) {
    // Searching from end - 1 steps over the comma found last. For "client, proxyA" from a trusted
    // peer, the first round reads proxyA and the second returns client.
    size_t comma = forwardedFor.rfind(',', end - 1);
    size_t start = comma == std::string::npos ? 0 : comma + 1;
    std::string hop = forwardedFor.substr(start, end - start);
    hop.erase(0, hop.find_first_not_of(" \t"));
    hop.erase(hop.find_last_not_of(" \t") + 1);
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(hop, ec);
    if (ec) return client;
    // The address is rewritten in its standard form, and trusted compares plain text, so the
    // proxies must be listed in that form to match.
    client = address.to_string();
    if (!trusted(client, trustedProxies)) return client;
    if (comma == std::string::npos) break;
    end = comma;
  }
  return client;
}

}  // namespace quiz::http
