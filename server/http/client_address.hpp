#pragma once
// The address a request is limited and logged by, and the key that limits count it under.
#include <boost/asio/ip/address.hpp>
#include <string>
#include <vector>

namespace quiz::http {

// The peer's address, unless the peer is one of the trusted proxies: then the nearest address of
// X-Forwarded-For (read from the right) that is not a trusted proxy, or the leftmost when all are;
// an entry that is not an IP address ends the walk at the hop before it. Without trusted proxies
// the header is ignored, so a client cannot choose its own address.
std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

// What the limits per client address count an address under, the connection cap and the request
// rates alike: an IPv4 address (also when mapped into IPv6) as it is, an IPv6 address by its /64
// network, since one subscriber is usually given a whole /64 and could otherwise take a new
// allowance with every address of it.
std::string addressKey(const boost::asio::ip::address& address);
// The same for an address as text; text that is no address is its own key.
std::string addressKey(const std::string& address);

}  // namespace quiz::http
