/*
 * Reads a cell as a number or as text, whichever of the two it holds.
 */
#include "store/connection.hpp"

#include <charconv>

namespace quiz::store {

int64_t Row::integer(size_t i) const {
  const Cell& c = cells.at(i);
  if (auto v = std::get_if<int64_t>(&c)) return *v;
  if (auto s = std::get_if<std::string>(&c)) {
    int64_t v = 0;
    // Parsing stops at the first non-digit: "12ab" gives 12, and "ab" leaves v at 0.
    std::from_chars(s->data(), s->data() + s->size(), v);
    return v;
  }
  return 0;
}

std::string Row::text(size_t i) const {
  const Cell& c = cells.at(i);
  if (auto s = std::get_if<std::string>(&c)) return *s;
  if (auto v = std::get_if<int64_t>(&c)) return std::to_string(*v);
  return {};
}

}  // namespace quiz::store
