#pragma once
// A score submission as the app sends it: value = hex of "points#uid#name[#email]" and
// checksum = MD5(score salt + that text).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quiz::service {

struct Submission {
  int64_t points = 0;
  std::string uid;
  std::string name;
  std::optional<std::string> email;
};

// Splits the decoded text. The first two parts are points and uid; the rest is the name, unless
// the part after its last '#' holds an '@', which is then the e-mail address. nullopt if there are
// fewer than three parts. points is -1 when its part is not 1 to 9 decimal digits.
std::optional<Submission> splitSubmission(const std::string& text);

enum class Refusal { BadEncoding, BadChecksum, BadPoints, BadName, UnsafeName };

// Decodes and checks value and checksum against the salt, the points against 0..maxPoints and the
// name: not empty and without control characters (else BadName), then normalised (service/names.hpp;
// UnsafeName for an invisible or bidirectional control character, or without a letter or digit),
// then 1 to 30 characters (BadName). The submission carries the normalised name. The uid is checked
// by the caller.
std::variant<Submission, Refusal> readSubmission(const std::string& valueHex, const std::string& checksumHex,
                                                 const std::string& scoreSalt, int64_t maxPoints);

// The uid that a submission names, without checking it; used to find the quiz and its salt.
std::optional<std::string> submissionUid(const std::string& valueHex);

}  // namespace quiz::service
