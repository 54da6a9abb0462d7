#include "service/names.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <stdexcept>

namespace quiz::service {
namespace {

using icu::UnicodeString;

// Skeletons are computed through a const checker, which ICU allows from any number of threads at once.
// It lives as long as the process.
const USpoofChecker* spoofChecker() {
  static const USpoofChecker* checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* c = uspoof_open(&status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU spoof checker: ") + u_errorName(status));
    return c;
  }();
  return checker;
}

bool invisible(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ||
         u_charType(c) == U_FORMAT_CHAR;
}

UnicodeString normalise(const icu::Normalizer2* (*instance)(UErrorCode&), const UnicodeString& s) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* form = instance(status);
  UnicodeString out = U_SUCCESS(status) ? form->normalize(s, status) : UnicodeString();
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU normalisation: ") + u_errorName(status));
  return out;
}

// NFC without white space at either end.
UnicodeString normalised(std::string_view text) {
  UnicodeString s = normalise(icu::Normalizer2::getNFCInstance,
                              UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))));
  int32_t begin = 0, end = s.length();
  while (begin < end && u_isUWhiteSpace(s.char32At(begin))) begin = s.moveIndex32(begin, 1);
  while (end > begin && u_isUWhiteSpace(s.char32At(s.moveIndex32(end, -1)))) end = s.moveIndex32(end, -1);
  return UnicodeString(s, begin, end - begin);
}

std::string utf8(const UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Case folded in NFKC (ICU's NFKC_Casefold): also the widths and compatibility forms become one.
UnicodeString folded(const UnicodeString& s) { return normalise(icu::Normalizer2::getNFKCCasefoldInstance, s); }

UnicodeString skeleton(const UnicodeString& s) {
  UErrorCode status = U_ZERO_ERROR;
  UnicodeString out;
  uspoof_getSkeletonUnicodeString(spoofChecker(), 0, s, out, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU skeleton: ") + u_errorName(status));
  return out;
}

bool has(UChar32 c, UProperty p) { return u_hasBinaryProperty(c, p); }

// The invisible characters that emoji are made of, as phone keyboards type them: a variation selector
// right after an emoji ("❤️"), and a zero-width joiner between two pictographs, the first of which may
// carry a skin tone or variation selector ("👩🏽‍💻").
bool partOfEmoji(const UnicodeString& s, int32_t at) {
  if (at == 0) return false;
  UChar32 c = s.char32At(at);
  int32_t before = s.moveIndex32(at, -1);
  UChar32 prev = s.char32At(before);
  if (c == 0xFE0E || c == 0xFE0F) return has(prev, UCHAR_EMOJI);
  int32_t after = s.moveIndex32(at, 1);
  if (c != 0x200D || after >= s.length() || !has(s.char32At(after), UCHAR_EXTENDED_PICTOGRAPHIC)) return false;
  if ((prev == 0xFE0F || has(prev, UCHAR_EMOJI_MODIFIER)) && before > 0) prev = s.char32At(s.moveIndex32(before, -1));
  return has(prev, UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool unsafe(const UnicodeString& s) {
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
    if (invisible(s.char32At(i)) && !partOfEmoji(s, i)) return true;
  return false;
}

}  // namespace

std::variant<std::string, NameRefusal> normaliseName(std::string_view raw) {
  UnicodeString s = normalised(raw);
  if (unsafe(s)) return NameRefusal::Unsafe;
  bool letterOrDigit = false;
  for (int32_t i = 0; i < s.length() && !letterOrDigit; i = s.moveIndex32(i, 1)) letterOrDigit = u_isalnum(s.char32At(i));
  if (!letterOrDigit) return NameRefusal::Blank;
  return utf8(s);
}

bool hasUnsafeCharacter(std::string_view text) { return unsafe(normalised(text)); }

store::NameKeys nameKeys(std::string_view name) {
  UnicodeString visible;
  UnicodeString s = normalised(name);
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
    if (!invisible(s.char32At(i))) visible.append(s.char32At(i));
  // The skeleton data maps few compatibility forms (fullwidth "ｍ" stays as it is, while "m" becomes
  // "rn"), so both keys start from NFKC. Both orders of skeleton and fold, since each misses what the
  // other finds: the skeleton of "I" is "l" while its fold is "i"; the fold of "M" is "m", whose
  // skeleton is "rn" while that of "M" is "M".
  UnicodeString compatible = normalise(icu::Normalizer2::getNFKCInstance, visible);
  return {utf8(folded(skeleton(compatible))), utf8(folded(skeleton(folded(compatible))))};
}

}  // namespace quiz::service
