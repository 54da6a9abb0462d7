#pragma once
// Checks a content package before it is published: a ZIP whose every entry begins with "assets/"
// (no "..", no absolute path) and which holds assets/properties.props with a decimal timestamp.
#include <cstdint>
#include <string>
#include <variant>

namespace quiz::service {

// The package's version (the timestamp of its property file), or a message saying what is wrong.
std::variant<int64_t, std::string> packageVersion(const std::string& zipBytes);

// The value of key in a property file ("key=value" lines; the key ends at the first '=').
std::string propertyValue(const std::string& propsText, const std::string& key);

}  // namespace quiz::service
