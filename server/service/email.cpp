/*
 * Tests an e-mail address by its form alone: acceptableEmail checks length, the single '@' and the
 * local part, then leaves the rest to validDomain, which walks the labels between dots.
 */
#include "service/email.hpp"

#include <cctype>

namespace quiz::service {
namespace {

// The cast matters: a negative char passed to std::isalnum is undefined behaviour.
bool alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool validDomain(std::string_view d) {
  size_t start = 0;
  std::string_view lastLabel;
  while (start <= d.size()) {
    size_t dot = d.find('.', start);
    std::string_view label = d.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty label covers an empty domain, "a..b" and a trailing dot.
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!alnum(c) && c != '-') return false;
    lastLabel = label;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // A last label that starts where the domain starts is the only one, as in "localhost".
  if (lastLabel.size() < 2 || lastLabel.data() == d.data()) return false;  // needs a dot and a real ending
  for (char c : lastLabel)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool acceptableEmail(std::string_view address) {
  if (address.size() > 254) return false;
  size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
  for (char c : address.substr(0, at))
    if (!alnum(c) && std::string_view("._%+-").find(c) == std::string_view::npos) return false;
  return validDomain(address.substr(at + 1));
}

}  // namespace quiz::service
