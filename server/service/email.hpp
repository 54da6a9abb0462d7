#pragma once
#include <string_view>

namespace quiz::service {

// An address the competition registration accepts: local part of letters, digits and ._%+-,
// one '@', a domain of labels of letters, digits and '-' with a final label of 2 or more letters;
// at most 254 bytes.
bool acceptableEmail(std::string_view address);

}  // namespace quiz::service
