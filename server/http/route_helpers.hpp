#pragma once
// Small pieces the routes share.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http/context.hpp"
#include "http/message.hpp"

namespace quiz::http {

// A whole number of 1 to 18 decimal digits; nullopt for anything else (signs, blanks, hex).
std::optional<int64_t> wholeNumber(const std::string& s);
// The named query parameter, if present.
std::optional<std::string> queryValue(const Request& r, const std::string& name);
Response jsonAnswer(const nlohmann::json& j);
// The quiz named by its id or by its number.
std::optional<store::Quiz> quizNamed(Context& c, const std::string& name);

}  // namespace quiz::http
