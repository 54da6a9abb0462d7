#pragma once
// Text helpers of the wire formats: hexadecimal, MD5, percent-encoding, UTF-8.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quiz::service {

std::string toHex(std::string_view bytes);                     // lowercase, two digits per byte
std::optional<std::string> fromHex(std::string_view hex);      // nullopt for odd length or a non-digit
std::string md5Hex(std::string_view bytes);                    // 32 lowercase hex digits
// The checksum both sides compute: MD5 of the secret followed by the text.
inline std::string checksum(std::string_view text, std::string_view secret) {
  return md5Hex(std::string(secret).append(text));
}

// Percent-decodes one path segment or one name or value of a query or form; '+' becomes a blank only
// when plusIsSpace (query and form). nullopt on a bad escape, and when the result is not validText:
// every decoded component of a request is text, whatever route it reaches.
std::optional<std::string> percentDecode(std::string_view s, bool plusIsSpace);
// "a=1&b=2" into a map; nullopt when a name or value fails percentDecode. A repeated name keeps its
// first value.
std::optional<std::map<std::string, std::string>> parseForm(std::string_view s);

bool validUtf8(std::string_view s);
// Valid UTF-8 without a NUL byte. A NUL would cut a value short where a store takes C strings, so
// "<uid>\0" could stand for the uid; bytes that are not UTF-8 are refused by one store and kept by the other.
bool validText(std::string_view s);
size_t utf8Length(std::string_view s);  // code points; s must be valid UTF-8
bool hasControl(std::string_view s);    // C0 controls, DEL and C1 controls; s must be valid UTF-8
// Lowercases ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic capitals, for comparing names
// and titles without case. s must be valid UTF-8.
std::string foldCase(std::string_view s);

}  // namespace quiz::service
