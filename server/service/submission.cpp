/*
 * Decodes a submission's hex text, splits it at its '#' signs and checks it step by step, the
 * first failed check deciding the refusal. submissionUid takes the same path without the salt, so
 * a caller can learn the uid first and then call readSubmission with the salt that belongs to it.
 */
#include "service/submission.hpp"

#include <charconv>

#include "service/codec.hpp"
#include "service/names.hpp"

namespace quiz::service {

std::optional<Submission> splitSubmission(const std::string& text) {
  size_t a = text.find('#');
  if (a == std::string::npos) return std::nullopt;
  size_t b = text.find('#', a + 1);
  if (b == std::string::npos) return std::nullopt;
  Submission s;
  std::string rest = text.substr(b + 1);
  // A name may itself hold '#': a rest of "A#b" has no '@' after its last '#', so it stays whole
  // as the name.
  size_t last = rest.rfind('#');
  if (last != std::string::npos && rest.find('@', last) != std::string::npos) {
    s.email = rest.substr(last + 1);
    rest.resize(last);
  }
  s.uid = text.substr(a + 1, b - a - 1);
  s.name = std::move(rest);
  std::string points = text.substr(0, a);
  s.points = -1;
  // Nine digits fit easily, so the conversion cannot overflow. "1234567890" has ten, so points
  // stays -1 and readSubmission answers BadPoints.
  if (!points.empty() && points.size() <= 9 && points.find_first_not_of("0123456789") == std::string::npos)
    std::from_chars(points.data(), points.data() + points.size(), s.points);
  return s;
}

std::optional<std::string> submissionUid(const std::string& valueHex) {
  auto text = fromHex(valueHex);
  if (!text || !validText(*text)) return std::nullopt;
  auto s = splitSubmission(*text);
  if (!s) return std::nullopt;
  return s->uid;
}

std::variant<Submission, Refusal> readSubmission(const std::string& valueHex, const std::string& checksumHex,
                                                 const std::string& scoreSalt, int64_t maxPoints) {
  auto text = fromHex(valueHex);
  if (!text || !validText(*text)) return Refusal::BadEncoding;
  // The checksum covers the whole decoded text, so it is compared before the text is split.
  if (checksum(*text, scoreSalt) != checksumHex) return Refusal::BadChecksum;
  auto s = splitSubmission(*text);
  if (!s) return Refusal::BadPoints;
  if (s->points < 0 || s->points > maxPoints) return Refusal::BadPoints;
  if (s->name.empty() || hasControl(s->name)) return Refusal::BadName;
  auto name = normaliseName(s->name);
  if (!std::holds_alternative<std::string>(name)) return Refusal::UnsafeName;
  s->name = std::get<std::string>(std::move(name));
  if (utf8Length(s->name) > 30) return Refusal::BadName;
  return *s;
}

}  // namespace quiz::service
