// The wire-format rules both sides must agree on, where a slip would pass the route tests unseen.
#include <gtest/gtest.h>

#include "service/codec.hpp"
#include "service/email.hpp"
#include "service/submission.hpp"

namespace quiz::service {
namespace {

// The known MD5 of the empty text pins the hash function itself; the checksum then puts the salt
// directly before the text, with no separator.
TEST(Codec, ChecksumIsMd5OfSaltThenTextOverUtf8) {
  EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(checksum("870#a7c9#Anna", "salt"), md5Hex("salt870#a7c9#Anna"));
  EXPECT_EQ(toHex("Jö"), "4ac3b6");
  // Upper-case digits are accepted although toHex writes lower case; an odd number of digits or a
  // non-hex character gives no value.
  EXPECT_EQ(fromHex("4AC3B6"), "Jö");
  EXPECT_FALSE(fromHex("4ac3b"));
  EXPECT_FALSE(fromHex("4g"));
}

TEST(Codec, Utf8AndCaseFolding) {
  EXPECT_TRUE(validUtf8("Grüße €𝄞"));
  // In order: a lead byte alone, an overlong slash, a surrogate, a code point above U+10FFFF, and
  // a byte UTF-8 never uses.
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "a\xFF"}) EXPECT_FALSE(validUtf8(bad));
  // Counts code points, not bytes: ü and ß take two bytes each, so the text has 7.
  EXPECT_EQ(utf8Length("Grüße"), 5u);
  EXPECT_EQ(foldCase("ÄÖÜ Straße ŁÓDŹ ΣΩ ДЖ"), "äöü straße łódź σω дж");
  EXPECT_TRUE(hasControl("a\x7f"));
  EXPECT_TRUE(hasControl("a\xC2\x85"));
  EXPECT_FALSE(hasControl("ganz normal"));
}

TEST(Codec, SubmissionTextSplitsNameAndAddress) {
  // The part after the last '#' counts as an address only if it looks like one. So "A#na" keeps
  // its '#', and the "1" of "Nummer #1" stays in the name.
  struct Case {
    std::string text, name;
    std::optional<std::string> email;
  } cases[] = {
      {"870#u#Anna", "Anna", std::nullopt},
      {"870#u#Anna#anna@x.de", "Anna", "anna@x.de"},
      {"870#u#A#na#anna@x.de", "A#na", "anna@x.de"},
      {"870#u#Nummer #1", "Nummer #1", std::nullopt},
  };
  for (const auto& c : cases) {
    auto s = splitSubmission(c.text);
    ASSERT_TRUE(s) << c.text;
    EXPECT_EQ(s->points, 870);
    EXPECT_EQ(s->uid, "u");
    EXPECT_EQ(s->name, c.name) << c.text;
    EXPECT_EQ(s->email, c.email) << c.text;
  }
  EXPECT_FALSE(splitSubmission("870#u"));
  // A signed number still splits, but its points come back as -1; only a missing field gives no
  // result.
  EXPECT_EQ(splitSubmission("+5#u#A")->points, -1);
}

TEST(Codec, CompetitionAddresses) {
  for (const char* ok : {"anna@example.de", "A.b-c_d+e@sub.example.info", "x@y.museum"}) EXPECT_TRUE(acceptableEmail(ok)) << ok;
  // The last label needs at least two characters and no digit, so "example.d" and "x.d3" fail;
  // empty labels and a leading hyphen fail too.
  for (const char* bad : {"", "anna", "anna@", "@x.de", "a@b@c.de", "anna@example", "anna@example.d", "an na@x.de",
                          "anna@-x.de", "anna@x..de", "anna@x.d3"})
    EXPECT_FALSE(acceptableEmail(bad)) << bad;
}

}  // namespace
}  // namespace quiz::service
