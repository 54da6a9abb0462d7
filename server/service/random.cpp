/*
 * Turns bytes from RAND_bytes into uids and group codes; a failed draw throws, so the zero-filled
 * buffer is never used as an identifier.
 */
#include "service/random.hpp"

#include <openssl/rand.h>

#include <stdexcept>

#include "service/codec.hpp"

namespace quiz::service {
namespace {

std::string randomBytes(size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(n)) != 1)
    throw std::runtime_error("no random numbers");
  return out;
}

}  // namespace

std::string randomUid() { return toHex(randomBytes(16)); }

std::string randomGroupCode() {
  static const std::string alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // 32 symbols: no bias
  std::string code;
  // A byte has 256 values, 8 for each of the 32 symbols, so the remainder favours none.
  for (unsigned char b : randomBytes(6)) code += alphabet[b % alphabet.size()];
  return code;
}

}  // namespace quiz::service
