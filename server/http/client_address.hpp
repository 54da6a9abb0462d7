#pragma once
// The address a request is limited and logged by.
#include <string>
#include <vector>

namespace quiz::http {

// The peer's address, unless the peer is one of the trusted proxies: then the nearest address of
// X-Forwarded-For (read from the right) that is not a trusted proxy, or the leftmost when all are;
// an entry that is not an IP address ends the walk at the hop before it. Without trusted proxies
// the header is ignored, so a client cannot choose its own address.
std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

}  // namespace quiz::http
