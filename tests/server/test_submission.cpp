// POST /highscore: what is saved, what is refused, and that a refusal changes nothing.
#include "harness.hpp"
#include "service/codec.hpp"

namespace quiz::test {
namespace {

using nlohmann::json;

class Submission : public StoreTest {
 protected:
  json publicRanking() { return svc->get("/highscore/app/" + std::string(kQuiz)).json()["highscoreWrapperList"]; }
};

TEST_P(Submission, SavedScoreAnswersTheRankingWithTheCallerMarked) {
  std::string uid = svc->newUid();
  Reply r = svc->submit(870, uid, "Anna");
  ASSERT_EQ(r.status, 200);
  json j = r.json();
  EXPECT_EQ(j["nameUnique"], true);
  EXPECT_FALSE(j.contains("inxmailStatus"));
  ASSERT_EQ(j["highscoreWrapperList"].size(), 1u);
  EXPECT_EQ(j["highscoreWrapperList"][0],
            (json{{"index", 1}, {"name", "Anna"}, {"playdate", j["highscoreWrapperList"][0]["playdate"]},
                  {"points", 870}, {"self", true}}));
}

TEST_P(Submission, RefusalsAnswerWithoutJsonAndStoreNothing) {
  std::string uid = svc->newUid();
  ASSERT_EQ(svc->submit(100, uid, "Erster").status, 200);
  std::string plain = "5#" + uid + "#Name";
  std::string goodValue = service::toHex(plain), goodSum = service::checksum(plain, kScoreSalt);
  struct Case {
    const char* what;
    std::string form;
    int status;
  } cases[] = {
      {"wrong salt", submissionForm(5, uid, "Name", "", 0, "WrongSalt00"), 403},
      {"checksum of the hex", "value=" + goodValue + "&checksum=" + service::checksum(goodValue, kScoreSalt), 403},
      {"capital checksum", "value=" + goodValue + "&checksum=" + goodSum.substr(0, 30) + "AB", 403},
      {"unknown uid", submissionForm(5, std::string(32, 'a'), "Name", "", 0, kScoreSalt), 404},
      {"too many points", submissionForm(kMaxPoints + 1, uid, "Name", "", 0, kScoreSalt), 422},
      {"negative points", "value=" + service::toHex("-5#" + uid + "#Name") + "&checksum=" +
                              service::checksum("-5#" + uid + "#Name", kScoreSalt), 422},
      {"empty name", submissionForm(5, uid, "", "", 0, kScoreSalt), 422},
      {"31 characters", submissionForm(5, uid, std::string(31, 'x'), "", 0, kScoreSalt), 422},
      {"control character", submissionForm(5, uid, "Na\tme", "", 0, kScoreSalt), 422},
      {"odd hex", "value=" + goodValue + "0&checksum=" + goodSum, 400},
      {"not hex", "value=zz" + goodValue + "&checksum=" + goodSum, 400},
      {"invalid UTF-8", "value=" + service::toHex("5#" + uid + "#N\xC3") + "&checksum=" + goodSum, 400},
      {"no checksum", "value=" + goodValue, 400},
      {"no value", "checksum=" + goodSum, 400},
      {"group not a number", submissionForm(5, uid, "Name", "", 0, kScoreSalt) + "&highscoreGroup=1;DROP", 400},
      {"unknown group", submissionForm(5, uid, "Name", "", 999, kScoreSalt), 404},
  };
  for (const auto& c : cases) {
    Reply r = svc->post("/highscore", c.form);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.body, "") << c.what;
  }
  json list = publicRanking();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["points"], 100);
  EXPECT_EQ(list[0]["name"], "Erster");
}

TEST_P(Submission, NameOfAnotherPlayerIsTakenWithoutRegardToCase) {
  std::string anna = svc->newUid(), other = svc->newUid();
  ASSERT_EQ(svc->submit(500, anna, "Jürgen").json()["nameUnique"], true);
  json clash = svc->submit(900, other, "JÜRGEN").json();
  EXPECT_EQ(clash, (json{{"nameUnique", false}}));
  EXPECT_EQ(publicRanking().size(), 1u);
  // The owner of the name may use it in any case, and the others may take a name it no longer holds.
  EXPECT_EQ(svc->submit(10, anna, "jürgen").json()["nameUnique"], true);
  EXPECT_EQ(svc->submit(10, anna, "Neu").json()["nameUnique"], true);
  EXPECT_EQ(svc->submit(10, other, "Jürgen").json()["nameUnique"], true);
}

TEST_P(Submission, NamesAreStoredAsTypedEvenWhenTheyLookLikeSql) {
  std::string name = "x'); DROP TABLE scores;--#";
  std::string uid = svc->newUid();
  ASSERT_EQ(svc->submit(42, uid, name).json()["nameUnique"], true);
  EXPECT_EQ(publicRanking()[0]["name"], name);
}

TEST_P(Submission, MostPointsOfAGameAreAccepted) {
  EXPECT_EQ(svc->submit(kMaxPoints, svc->newUid(), "Max").status, 200);
  EXPECT_EQ(svc->submit(0, svc->newUid(), "Null").status, 200);
}

QUIZ_BOTH_STORES(Submission);

}  // namespace
}  // namespace quiz::test
