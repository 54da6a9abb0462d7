#pragma once
// Checks a content package before it is published, as strictly as the app reads one, so that every
// entry of a published package is laid over the player's content. A package is refused, naming the
// entry, when an entry
// - lies outside "assets/" or its path leaves the tree: "..", a '\' or a ':' (a drive letter),
// - is a symbolic link,
// - is a folder the app keeps for itself in its update (".update-staging", ".update-commit"),
// - comes twice, or is a file and a folder at once;
// and also when it holds more than kMaxEntries entries or unpacks to more than kMaxUnpackedBytes
// (the app sets such a package aside whole), or has no assets/properties.props with a decimal
// timestamp.
#include <cstdint>
#include <string>
#include <variant>

namespace quiz::service {

// What the app unpacks at most.
constexpr int64_t kMaxEntries = 4096;
constexpr int64_t kMaxUnpackedBytes = 512LL * 1024 * 1024;

// The package's version (the timestamp of its property file), or a message saying what is wrong.
std::variant<int64_t, std::string> packageVersion(const std::string& zipBytes);

// The value of key in a property file ("key=value" lines; the key ends at the first '=').
std::string propertyValue(const std::string& propsText, const std::string& key);

}  // namespace quiz::service
