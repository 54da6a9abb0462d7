#pragma once
// The request target split and decoded as the routes see it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz::http {

struct Target {
  std::string path;                          // as sent, not decoded
  std::vector<std::string> segments;         // the decoded segments of the path
  std::map<std::string, std::string> query;  // decoded names and values
};

// nullopt when the target does not begin with '/' or a segment, name or value of it fails
// service::percentDecode (a bad escape, not UTF-8, a NUL).
std::optional<Target> decodeTarget(std::string_view target);

}  // namespace quiz::http
