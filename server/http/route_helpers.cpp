/*
 * Turns request text into optional values, where nullopt leaves the refusal to the route, and JSON
 * into answers.
 */
#include "http/route_helpers.hpp"

#include <chrono>

namespace quiz::http {

int64_t systemNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<int64_t> wholeNumber(const std::string& s) {
  // 18 digits fit in int64_t, so stoll cannot overflow.
  if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(s);
}

std::optional<std::string> queryValue(const Request& r, const std::string& name) {
  auto it = r.query.find(name);
  if (it == r.query.end()) return std::nullopt;
  return it->second;
}

Response jsonAnswer(const nlohmann::json& j) {
  // Invalid UTF-8 is written as a replacement character; by default dump would throw.
  return json(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<store::Quiz> quizNamed(Context& c, const std::string& name) {
  // An id made of digits wins over the same number.
  if (auto q = c.store.quizzes.find(name)) return q;
  if (auto n = wholeNumber(name)) return c.store.quizzes.findByNumber(*n);
  return std::nullopt;
}

}  // namespace quiz::http
