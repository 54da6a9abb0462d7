/*
 * Splits a target at its first '?' and cuts the path into segments before decoding them, so an
 * escaped slash cannot add a segment.
 */
#include "http/target.hpp"

#include "http/router.hpp"
#include "service/codec.hpp"

namespace quiz::http {

std::optional<Target> decodeTarget(std::string_view target) {
  if (target.empty() || target[0] != '/') return std::nullopt;
  Target t;
  size_t q = target.find('?');
  t.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) {
    auto query = service::parseForm(target.substr(q + 1));
    if (!query) return std::nullopt;
    t.query = std::move(*query);
  }
  for (const auto& raw : splitPath(t.path)) {
    // A '+' stays literal in the path, whereas parseForm reads it as a space.
    auto s = service::percentDecode(raw, false);
    if (!s) return std::nullopt;
    t.segments.push_back(std::move(*s));
  }
  return t;
}

}  // namespace quiz::http
