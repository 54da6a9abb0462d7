#pragma once
// Unpredictable identifiers from the operating system's CSPRNG (OpenSSL). Throw std::runtime_error
// if it cannot deliver.
#include <string>

namespace quiz::service {

std::string randomUid();  // 32 lowercase hexadecimal digits
// 6 characters out of an alphabet without the look-alikes 0, O, 1 and I.
std::string randomGroupCode();

}  // namespace quiz::service
