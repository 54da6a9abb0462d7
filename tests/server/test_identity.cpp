// GET /uid: a fresh player id per request, proven by the uid salt of the quiz.
#include "harness.hpp"
#include "service/codec.hpp"

namespace quiz::test {
namespace {

// Requests player ids over HTTP and recomputes their proof: the body is hex text that decodes to
// the uid, a "#" and a checksum made from the uid and the quiz's salt.
class Identity : public StoreTest {};

TEST_P(Identity, AnswersHexOfUidAndItsChecksum) {
  Reply r = svc->get("/uid?quizId=" + std::string(kQuiz));
  ASSERT_EQ(r.status, 200);
  auto text = service::fromHex(r.body);
  ASSERT_TRUE(text);
  auto hash = text->find('#');
  std::string uid = text->substr(0, hash);
  EXPECT_EQ(uid.size(), 32u);
  EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The checksum covers the uid alone, without the "#".
  EXPECT_EQ(text->substr(hash + 1), service::checksum(uid, kUidSalt));
  EXPECT_NE(svc->newUid(), uid);
}

TEST_P(Identity, SampleQuizExistsWithTheConfiguredUidSalt) {
  auto text = service::fromHex(svc->get("/uid?quizId=allgemeinwissen").body).value_or("");
  std::string uid = text.substr(0, text.find('#'));
  EXPECT_EQ(text.substr(text.find('#') + 1), service::checksum(uid, "Quiz-Ident!2024:äß?"));
}

TEST_P(Identity, RefusesUnknownOrMissingQuiz) {
  EXPECT_EQ(svc->get("/uid?quizId=nosuchquiz").status, 404);
  EXPECT_EQ(svc->get("/uid").status, 400);
  // Decoded, the id is x' OR '1'='1. It must be compared as plain text; spliced into a query, it
  // could match an existing quiz.
  EXPECT_EQ(svc->get("/uid?quizId=x'%20OR%20'1'='1").status, 404);
}

QUIZ_BOTH_STORES(Identity);

}  // namespace
}  // namespace quiz::test
