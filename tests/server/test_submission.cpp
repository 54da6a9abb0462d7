// POST /highscore: what is saved, what is refused, and that a refusal changes nothing.
#include "harness.hpp"
#include "service/codec.hpp"

namespace quiz::test {
namespace {

using nlohmann::json;

// The first n characters of UTF-8 text, as the app counts them where each is one UTF-16 unit.
std::string firstCharacters(const std::string& s, size_t n) {
  size_t end = 0;
  for (size_t k = 0; k < n && end < s.size(); ++k)
    do ++end;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80);
  return s.substr(0, end);
}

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

// The answer to a save is, byte for byte, the ranking the player would read right after it with
// the name's verdict added; with a competition's address also its verdict.
TEST_P(Submission, AnswerIsTheRankingAsReadWithTheVerdicts) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  ASSERT_EQ(svc->submit(300, anna, "Anna").status, 200);
  Reply saved = svc->submit(500, ben, "Bernd \"B\" Ähm");
  ASSERT_EQ(saved.status, 200);
  std::string read = svc->get("/highscore/" + ben).body;
  ASSERT_EQ(read.back(), '}');
  EXPECT_EQ(saved.body, read.substr(0, read.size() - 1) + ",\"nameUnique\":true}");
  EXPECT_EQ(saved.json()["highscoreWrapperList"][0]["self"], true);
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

// A name that looks like one another player holds counts as that name: nameUnique false, nothing
// saved. The app then proposes the first 9 characters of the refused name and a number, which must
// pass. Names with invisible or bidirectional control characters, or without a letter or digit, are
// refused with 400. The names held stay as they are.
TEST_P(Submission, LookAlikeNamesAreTakenAndInvisibleOnesRefused) {
  const std::vector<std::string> held = {"Anna", "Jörg", "Kai", "Κώστας", "Ilse", "Mia"};
  for (const auto& name : held) ASSERT_EQ(svc->submit(100, svc->newUid(), name).json()["nameUnique"], true) << name;
  struct Taken {
    const char* what;
    std::string name;
    std::string proposalStored;  // the app's proposal, with the number 100 + the row, as the ranking shows it
  } taken[] = {
      {"Cyrillic A", "\u0410nna", "\u0410nna100"},
      {"fullwidth A", "\uFF21nna", "\uFF21nna101"},
      {"leading blank", " Anna", "Anna102"},
      {"trailing blanks", "Anna \u00A0", "Anna \u00A0103"},
      {"decomposed o umlaut", "Jo\u0308rg", "J\u00F6rg104"},
      {"Kelvin sign", "\u212Aai", "Kai105"},
      {"sigma for final sigma", "Κώστασ", "Κώστασ106"},
      {"capitals", "JÖRG", "JÖRG107"},
      {"l for I", "llse", "llse108"},
      {"digit one for l", "1lse", "1lse109"},
      {"rn for m", "rnia", "rnia110"},
      {"fullwidth capitals", "\uFF2D\uFF29\uFF21", "\uFF2D\uFF29\uFF21111"},
  };
  int number = 100;
  for (const auto& t : taken) {
    std::string uid = svc->newUid();
    Reply r = svc->submit(500, uid, t.name);
    ASSERT_EQ(r.status, 200) << t.what;
    EXPECT_EQ(r.json(), (json{{"nameUnique", false}})) << t.what;
    std::string proposal = firstCharacters(t.name, 9) + std::to_string(number++);
    json saved = svc->submit(500, uid, proposal).json();
    EXPECT_EQ(saved["nameUnique"], true) << t.what << ": " << proposal;
    bool shown = false;
    for (const auto& row : saved["highscoreWrapperList"])
      if (row["self"] == true) shown = row["name"] == t.proposalStored;
    EXPECT_TRUE(shown) << t.what << ": " << saved.dump();
  }
  struct Refused {
    const char* what;
    std::string name;
  } refused[] = {
      {"zero-width space", "An\u200Bna"}, {"soft hyphen", "An\u00ADna"},       {"byte order mark", "\uFEFFAnna"},
      {"right-to-left override", "Anna\u202E"}, {"left-to-right mark", "\u200EAnna"}, {"blanks only", "   "},
      {"two zero-width spaces", "\u200B\u200B"}, {"punctuation only", "-.-"},
      {"joiner between letters", "An\u200Dna"},
  };
  for (const auto& t : refused) {
    Reply r = svc->submit(500, svc->newUid(), t.name);
    EXPECT_EQ(r.status, 400) << t.what;
    EXPECT_EQ(r.body, "") << t.what;
  }
  // The invisible parts of emoji as keyboards type them pass: a variation selector, a joiner.
  for (const std::string& name : {std::string("Lena \u2764\uFE0F"), std::string("\U0001F469\U0001F3FD\u200D\U0001F4BB Eva")}) {
    Reply r = svc->submit(500, svc->newUid(), name);
    ASSERT_EQ(r.status, 200) << name;
    EXPECT_EQ(r.json()["nameUnique"], true) << name;
  }
  json list = publicRanking();
  ASSERT_EQ(list.size(), held.size() + std::size(taken) + 2);
  std::vector<std::string> holders;
  for (const auto& row : list)
    if (row["points"] == 100) holders.push_back(row["name"]);
  EXPECT_EQ(holders, held);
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
