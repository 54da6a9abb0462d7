// Limits against abuse, with the configuration's defaults: repeated submissions are answered once,
// a player's pace is bounded, only reachable totals count, tracking is bounded in size and volume,
// and uids, tracking posts and failed joins are limited per client address (and per uid).
#include <sstream>
#include <thread>

#include "admin/admin.hpp"
#include "harness.hpp"
#include "http/rate_limiter.hpp"
#include "service/codec.hpp"

namespace quiz::test {
namespace {

using nlohmann::json;

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

class Limits : public StoreTest {
 protected:
  service::Limits guards() const override { return service::loadConfig(std::nullopt, {}).limits; }

  Reply submitWith(const std::string& form, const std::string& key) {
    return request(svc->port(), "POST", "/highscore", form, {"Idempotency-Key: " + key});
  }
  int64_t savedGames() {
    return svc->store().pool->acquire()->query("SELECT COUNT(*) FROM scores").front().integer(0);
  }
  int64_t total(const std::string& uid) {
    json rows = svc->get("/highscore/" + uid).json()["highscoreWrapperList"];
    for (const auto& r : rows)
      if (r["self"] == true) return r["points"].get<int64_t>();
    return -1;
  }
  void advance(int64_t ms) { svc->setNow(svc->now() + ms); }
  Reply track(const std::string& form) { return svc->post("/track", form); }
};

TEST_P(Limits, ARepeatedSubmissionIsAnsweredAgainAndCountedOnce) {
  for (bool withKey : {true, false}) {
    SCOPED_TRACE(withKey ? "with Idempotency-Key" : "without Idempotency-Key");
    std::string uid = svc->newUid();
    std::string form = submissionForm(870, uid, withKey ? "Mit" : "Ohne", "", 0, kScoreSalt);
    auto send = [&] { return withKey ? submitWith(form, "8c1e0f4a-" + uid) : svc->post("/highscore", form); };
    Reply first = send();
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(first.json()["nameUnique"], true);
    int64_t games = savedGames();
    // Again at once (inside the pause between games: a repeat is never 429), and nine minutes later.
    for (int64_t later : {int64_t(0), 9 * kMinute}) {
      advance(later);
      Reply again = send();
      EXPECT_EQ(again.status, 200);
      EXPECT_EQ(again.body, first.body);
    }
    EXPECT_EQ(savedGames(), games);
    EXPECT_EQ(total(uid), 870);
    advance(2 * kMinute);  // eleven minutes after the first
    Reply late = send();
    ASSERT_EQ(late.status, 200);
    // With its key it is still the same submission; without one, a game of equal points and name.
    EXPECT_EQ(total(uid), withKey ? 870 : 1740);
  }
}

// A repeat is answered as the saved submission was: with the ranking it went into, and with the
// address it registered, if any.
TEST_P(Limits, ARepeatIsAnsweredWithTheGroupAndRegistrationOfTheSavedOne) {
  std::ostringstream out, err;
  std::istringstream in;
  ASSERT_EQ(admin::run(svc->store(), {"group", "add", kQuiz, "Gewinnspiel"}, 10000, in, out, err), 0) << err.str();
  int64_t comp = svc->store().groups.list(kQuiz).back().id;
  ASSERT_EQ(admin::run(svc->store(), {"group", "release", std::to_string(comp)}, 10000, in, out, err), 0);
  ASSERT_EQ(svc->submit(4000, svc->newUid(), "Oben", "").status, 200);  // leads the public ranking only
  struct Case {
    const char* name;
    const char* email;
    int64_t group;
  };
  for (const Case& k : {Case{"Mit Adresse", "mit@example.de", comp}, Case{"Ohne Adresse", "", comp},
                        Case{"Ohne Gruppe", "", 0}}) {
    SCOPED_TRACE(k.name);
    std::string form = submissionForm(500, svc->newUid(), k.name, k.email, k.group, kScoreSalt);
    Reply first = svc->post("/highscore", form);
    ASSERT_EQ(first.status, 200);
    Reply again = svc->post("/highscore", form);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
  }
}

TEST_P(Limits, KeysReplayForThirtyDaysAndANewKeyIsANewGame) {
  std::string uid = svc->newUid();
  std::string form = submissionForm(300, uid, "Tina", "", 0, kScoreSalt);
  ASSERT_EQ(submitWith(form, "spiel-1").status, 200);
  advance(29 * kDay);
  EXPECT_EQ(submitWith(form, "spiel-1").status, 200);
  EXPECT_EQ(total(uid), 300);
  EXPECT_EQ(submitWith(form, "spiel-2").status, 200);  // two real games of equal points and name
  EXPECT_EQ(total(uid), 600);
  advance(kDay + kSecond);
  EXPECT_EQ(submitWith(form, "spiel-1").status, 200);  // its first use is more than 30 days old
  EXPECT_EQ(total(uid), 900);
}

// A key names one submission of its player: sent again with another one (other points, name or
// group) it is refused with 422 and no JSON, and nothing of the new one is saved; the first one
// still replays. Another player's same key is a key of its own.
TEST_P(Limits, AKeyUsedAgainForAnotherSubmissionIsRefused) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  int64_t group = svc->get("/group/create/" + anna + "?title=Annas").json()["highscoreGroup"]["id"];
  const std::string form = submissionForm(300, anna, "Anna", "", 0, kScoreSalt);
  Reply first = submitWith(form, "spiel-1");
  ASSERT_EQ(first.status, 200);
  struct Case {
    const char* what;
    std::string form;
  } cases[] = {
      {"other points", submissionForm(400, anna, "Anna", "", 0, kScoreSalt)},
      {"other name", submissionForm(300, anna, "Anne", "", 0, kScoreSalt)},
      {"into a group", submissionForm(300, anna, "Anna", "", group, kScoreSalt)},
  };
  for (const auto& c : cases) {
    advance(3 * kSecond);
    Reply r = submitWith(c.form, "spiel-1");
    EXPECT_EQ(r.status, 422) << c.what;
    EXPECT_EQ(r.body, "") << c.what;
  }
  EXPECT_EQ(savedGames(), 1);
  json ranking = svc->get("/highscore/" + anna).json()["highscoreWrapperList"];
  ASSERT_EQ(ranking.size(), 1u);
  EXPECT_EQ(ranking[0]["name"], "Anna");
  EXPECT_EQ(ranking[0]["points"], 300);
  Reply again = submitWith(form, "spiel-1");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, first.body);

  Reply other = submitWith(submissionForm(500, ben, "Ben", "", 0, kScoreSalt), "spiel-1");
  ASSERT_EQ(other.status, 200);
  EXPECT_EQ(other.json()["nameUnique"], true);
  EXPECT_EQ(total(ben), 500);
}

TEST_P(Limits, KeyOfANameClashIsNotUsedUp) {
  std::string holder = svc->newUid(), other = svc->newUid();
  ASSERT_EQ(svc->submit(500, holder, "Jürgen").json()["nameUnique"], true);
  EXPECT_EQ(submitWith(submissionForm(900, other, "JÜRGEN", "", 0, kScoreSalt), "eins").json(),
            (json{{"nameUnique", false}}));
  Reply retry = submitWith(submissionForm(900, other, "Jürgen1", "", 0, kScoreSalt), "eins");
  ASSERT_EQ(retry.status, 200);
  EXPECT_EQ(retry.json()["nameUnique"], true);
  EXPECT_EQ(total(other), 900);
  EXPECT_EQ(savedGames(), 2);
}

TEST_P(Limits, ConcurrentCopiesOfOneSubmissionSaveOnce) {
  std::string uid = svc->newUid();
  std::string form = submissionForm(1000, uid, "Flut", "", 0, kScoreSalt);
  std::vector<int> status(16);
  std::vector<std::thread> senders;
  for (int i = 0; i < 16; ++i)
    senders.emplace_back([&, i] { status[i] = svc->post("/highscore", form).status; });
  for (auto& t : senders) t.join();
  for (int s : status) EXPECT_EQ(s, 200);
  EXPECT_EQ(savedGames(), 1);
  EXPECT_EQ(total(uid), 1000);
}

TEST_P(Limits, GamesOfOnePlayerAreThreeSecondsApartAndAtMost500ADay) {
  std::string uid = svc->newUid();
  auto game = [&](int i) { return submitWith(submissionForm(10 * (i % 50 + 1), uid, "Eilig", "", 0, kScoreSalt), "g" + std::to_string(i)); };
  const int64_t start = svc->now();
  ASSERT_EQ(game(0).status, 200);
  advance(2999);
  Reply early = game(1);
  EXPECT_EQ(early.status, 429);
  EXPECT_EQ(early.body, "");
  EXPECT_EQ(savedGames(), 1);
  advance(1);
  ASSERT_EQ(game(1).status, 200);
  // Another player is not slowed down by this one.
  EXPECT_EQ(svc->submit(20, svc->newUid(), "Andere").status, 200);
  for (int i = 2; i < 500; ++i) {
    advance(3 * kSecond);
    ASSERT_EQ(game(i).status, 200) << "game " << i;
  }
  advance(3 * kSecond);
  Reply over = game(500);
  EXPECT_EQ(over.status, 429);
  EXPECT_EQ(over.body, "");
  EXPECT_EQ(savedGames(), 501);
  Reply replay = game(499);  // a repeat past the cap is still answered
  EXPECT_EQ(replay.status, 200);
  EXPECT_EQ(replay.json()["nameUnique"], true);
  svc->setNow(start + kDay + 1);  // the first game is now more than a day old
  EXPECT_EQ(game(500).status, 200);
  EXPECT_EQ(game(501).status, 429);  // and the next one comes too soon again
}

TEST_P(Limits, OnlyTotalsThatAGameReachesAreSaved) {
  // The sample quiz: 15 questions, 49,500 points at most.
  struct Case {
    int64_t points;
    int status;
  } cases[] = {{49499, 400}, {49500, 200}, {5, 400}, {49490, 200}, {0, 200}, {10, 200}, {49510, 422}};
  for (const auto& c : cases) {
    std::string uid = svc->newUid("allgemeinwissen");
    Reply r = svc->post("/highscore", submissionForm(c.points, uid, "Punkte " + std::to_string(c.points), "", 0,
                                                     "Kq4wZ8nR2tX"));
    EXPECT_EQ(r.status, c.status) << c.points;
    if (c.status != 200) EXPECT_EQ(r.body, "") << c.points;
  }
  EXPECT_EQ(savedGames(), 4);
}

TEST_P(Limits, BadIdempotencyKeyIsRefused) {
  std::string uid = svc->newUid();
  std::string form = submissionForm(100, uid, "Schlüssel", "", 0, kScoreSalt);
  EXPECT_EQ(submitWith(form, std::string(256, 'k')).status, 400);
  EXPECT_EQ(submitWith(form, "mit leerzeichen").status, 400);
  EXPECT_EQ(savedGames(), 0);
  EXPECT_EQ(submitWith(form, std::string(255, 'k')).status, 200);
}

TEST_P(Limits, OversizedTrackingFieldsAndRecordsAreRefused) {
  auto umlauts = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "%C3%A4";
    return s;
  };
  const std::string base = "appId=" + std::string(kQuiz) + "&currentMillis=1700000000000";
  struct Case {
    const char* what;
    std::string form;
    int status;
  } cases[] = {
      {"value of 1024 bytes", base + "&event=" + std::string(1024, 'v'), 200},
      {"value of 1025 bytes", base + "&event=" + std::string(1025, 'v'), 413},
      {"512 umlauts: 1024 bytes decoded", base + "&event=" + umlauts(512), 200},
      {"513 umlauts: 1026 bytes decoded", base + "&event=" + umlauts(513), 413},
      {"name of 1025 bytes", base + "&" + std::string(1025, 'k') + "=1", 413},
      {"record of about 7 KB", [&] {
         std::string f = base;
         for (int i = 0; i < 7; ++i) f += "&f" + std::to_string(i) + "=" + std::string(1000, 'r');
         return f;
       }(), 200},
      {"record over 8 KB", [&] {
         std::string f = base;
         for (int i = 0; i < 9; ++i) f += "&f" + std::to_string(i) + "=" + std::string(1000, 'r');
         return f;
       }(), 413},
  };
  int64_t stored = 0;
  for (const auto& c : cases) {
    Reply r = track(c.form);
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.status == 200) ++stored;
    else EXPECT_EQ(r.body, "") << c.what;
  }
  EXPECT_EQ(svc->store().tracking.count(kQuiz), stored);
}

TEST_P(Limits, JoinsPastTheFailureLimitAre429) {
  std::string owner = svc->newUid();
  std::string code = svc->get("/group/create/" + owner + "?title=Verein").json()["highscoreGroup"]["code"];
  std::string guesser = svc->newUid();
  std::string wrong = code == "AAAAAA" ? "BBBBBB" : "AAAAAA";
  for (int i = 0; i < 10; ++i) ASSERT_EQ(svc->get("/group/join/" + wrong + "?uid=" + guesser).status, 404) << i;
  // Past 10 failures of the uid every join is refused, the right code too, so guesses tell nothing.
  Reply refused = svc->get("/group/join/" + code + "?uid=" + guesser);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body, "");
  advance(6 * kMinute);  // one failure of the hour's ten has expired
  EXPECT_EQ(svc->get("/group/join/" + code + "?uid=" + guesser).status, 200);

  // Per client address: 30 failures an hour, whichever uids they name. Of the address's 30, 20 are
  // left after the 10 above, and 3 more have come back in the 6 minutes.
  for (int i = 0; i < 23; ++i)
    ASSERT_EQ(svc->get("/group/join/" + wrong + "?uid=" + (i < 9 ? owner : svc->newUid())).status, 404) << i;
  EXPECT_EQ(svc->get("/group/join/" + code + "?uid=" + svc->newUid()).status, 429);
  EXPECT_EQ(svc->get("/group/join/" + code + "?uid=" + owner).status, 429);
}

// Group creations: 10 an hour per uid and 60 an hour per client address, then HG-3 in a 200 answer
// as the other refusals of a title, so the app shows its message. A title refused as taken uses up
// nothing.
TEST_P(Limits, GroupCreationsPastTheRatesAreHG3) {
  const json tooMany = {{"error", "HG-3"},
                        {"errorMessage", "Sie haben zu viele Gruppen erstellt. Bitte später nochmal versuchen."}};
  auto create = [&](const std::string& uid, const std::string& title) {
    Reply r = svc->get("/group/create/" + uid + "?title=" + encode(title));
    EXPECT_EQ(r.status, 200) << title;
    return r.json();
  };
  ASSERT_TRUE(create(svc->newUid(), "Vergeben").contains("highscoreGroup"));
  std::string anna = svc->newUid();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(create(anna, "Vergeben")["error"], "HG-1");
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(create(anna, "Anna " + std::to_string(i)).contains("highscoreGroup")) << i;
  EXPECT_EQ(create(anna, "Anna 10"), tooMany);
  EXPECT_EQ(create(svc->newUid(), "Anna 10")["highscoreGroup"]["title"], "Anna 10");  // another uid may
  advance(6 * kMinute);  // one creation of the hour's ten has come back
  EXPECT_TRUE(create(anna, "Anna 11").contains("highscoreGroup"));
  EXPECT_EQ(create(anna, "Anna 12"), tooMany);

  // The address has created 13 groups; 6 of its 60 have come back in the 6 minutes, so 53 are left.
  std::string uid;
  for (int i = 0; i < 53; ++i) {
    if (i % 9 == 0) uid = svc->newUid();  // 9 groups each, within a uid's 10
    ASSERT_TRUE(create(uid, "Verein " + std::to_string(i)).contains("highscoreGroup")) << i;
  }
  EXPECT_EQ(create(svc->newUid(), "Verein 53"), tooMany);
  EXPECT_EQ(svc->store().groups.list(kQuiz).size(), 66u);
}

TEST_P(Limits, UidsAndTrackingPostsPastTheRatePerAddressAre429) {
  for (int i = 0; i < 30; ++i) ASSERT_EQ(svc->get("/uid?quizId=" + std::string(kQuiz)).status, 200) << i;
  Reply refused = svc->get("/uid?quizId=" + std::string(kQuiz));
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body, "");
  advance(2 * kSecond);  // 30 a minute: one more every 2 seconds
  EXPECT_EQ(svc->get("/uid?quizId=" + std::string(kQuiz)).status, 200);
  EXPECT_EQ(svc->get("/uid?quizId=" + std::string(kQuiz)).status, 429);
  // Without a trusted proxy X-Forwarded-For is ignored: a client cannot pick its own address.
  EXPECT_EQ(request(svc->port(), "GET", "/uid?quizId=" + std::string(kQuiz), "", {"X-Forwarded-For: 203.0.113.9"}).status,
            429);

  for (int i = 0; i < 120; ++i)
    ASSERT_EQ(track("appId=" + std::string(kQuiz) + "&currentMillis=" + std::to_string(1000 + i)).status, 200) << i;
  EXPECT_EQ(track("appId=" + std::string(kQuiz) + "&currentMillis=5").status, 429);
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 120);
}

TEST_P(Limits, PlayersThatNeverPlayedJoinedOrRegisteredGoAfter30Days) {
  const int64_t start = svc->now();
  std::string idle = svc->newUid(), player = svc->newUid(), owner = svc->newUid(), member = svc->newUid();
  ASSERT_EQ(svc->submit(100, player, "Spielt").status, 200);
  std::string code = svc->get("/group/create/" + owner + "?title=Club").json()["highscoreGroup"]["code"];
  ASSERT_EQ(svc->get("/group/join/" + code + "?uid=" + member).status, 200);
  svc->setNow(start + 30 * kDay - kHour);
  std::string recent = svc->newUid();  // also runs the hourly clean-up: nobody is 30 days old yet
  EXPECT_TRUE(svc->store().players.byUid(idle));
  svc->setNow(start + 30 * kDay + kHour);
  svc->newUid();
  EXPECT_FALSE(svc->store().players.byUid(idle));
  for (const auto& kept : {player, owner, member, recent}) EXPECT_TRUE(svc->store().players.byUid(kept)) << kept;
  EXPECT_EQ(svc->submit(100, idle, "Zu spät").status, 404);
}

QUIZ_BOTH_STORES(Limits);

// A small daily tracking budget, and a proxy in front that names the clients.
class TrackingBudget : public Limits {
 protected:
  service::Limits guards() const override {
    auto l = Limits::guards();
    l.trackBudgetBytesPerDay = 1000;
    l.trustedProxies = {"127.0.0.1"};
    return l;
  }
};

TEST_P(TrackingBudget, RecordsOverTheDaysBudgetAreAcknowledgedAndDropped) {
  auto record = [&](int i) {
    return "appId=" + std::string(kQuiz) + "&currentMillis=" + std::to_string(1000 + i) + "&event=" + std::string(180, 'e');
  };
  int i = 0;
  while (svc->store().tracking.count(kQuiz) == i) {
    Reply r = track(record(i));
    ASSERT_EQ(r.status, 200);
    ASSERT_LT(++i, 10) << "the budget never ran out";
  }
  // Fields of 234 bytes each (as JSON): four records fit in 1000 bytes, the fifth is dropped.
  EXPECT_EQ(i, 5);
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 4);
  Reply dropped = track(record(9));
  EXPECT_EQ(dropped.status, 200);
  EXPECT_EQ(dropped.json(), (json{{"success", true}, {"message", 1009}}));
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 4);
  EXPECT_NE(svc->get("/metrics").body.find("quiz_track_dropped_total 2\n"), std::string::npos);
  advance(kDay);  // a new day's budget
  EXPECT_EQ(track(record(9)).status, 200);
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 5);
}

TEST_P(TrackingBudget, BehindATrustedProxyEachForwardedClientHasItsOwnRate) {
  auto uidFor = [&](const std::string& forwarded) {
    return request(svc->port(), "GET", "/uid?quizId=" + std::string(kQuiz), "", {"X-Forwarded-For: " + forwarded}).status;
  };
  for (int i = 0; i < 30; ++i) ASSERT_EQ(uidFor("198.51.100.7, 127.0.0.1"), 200) << i;
  EXPECT_EQ(uidFor("198.51.100.7"), 429);
  EXPECT_EQ(uidFor("::ffff:198.51.100.7"), 429);  // the same address, mapped into IPv6
  EXPECT_EQ(uidFor("203.0.113.9, 198.51.100.8"), 200);  // the nearest untrusted hop counts
  EXPECT_EQ(uidFor("198.51.100.8"), 200);
  EXPECT_EQ(uidFor("203.0.113.9"), 200);
}

// An IPv6 client is counted by its /64 network, as the connection cap counts it: a subscriber's
// other addresses share its allowance, the next network has its own.
TEST_P(TrackingBudget, AnIpv6NetworkSharesOneRate) {
  auto uidFor = [&](const std::string& forwarded) {
    return request(svc->port(), "GET", "/uid?quizId=" + std::string(kQuiz), "", {"X-Forwarded-For: " + forwarded}).status;
  };
  for (int i = 0; i < 30; ++i) ASSERT_EQ(uidFor("2001:db8:7:1::" + std::to_string(i + 1)), 200) << i;
  EXPECT_EQ(uidFor("2001:db8:7:1:ffff:ffff:ffff:ffff"), 429);
  EXPECT_EQ(uidFor("2001:db8:7:2::1"), 200);
}

QUIZ_BOTH_STORES(TrackingBudget);

TEST(LimitSettings, EnvironmentOverridesTheDefaults) {
  auto defaults = service::loadConfig(std::nullopt, {}).limits;
  EXPECT_EQ(defaults.gamesPerDay, 500u);
  EXPECT_EQ(defaults.secondsBetweenGames, 3u);
  EXPECT_TRUE(defaults.trustedProxies.empty());
  auto l = service::loadConfig(std::nullopt, {{"QUIZ_GAMES_PER_DAY", "7"},
                                              {"QUIZ_TRACK_BUDGET_BYTES_PER_DAY", "0"},
                                              {"QUIZ_TRACK_FIELD_LIMIT_BYTES", "2048"},
                                              {"QUIZ_TRUSTED_PROXIES", "10.0.0.1, ::1,"}})
               .limits;
  EXPECT_EQ(l.gamesPerDay, 7u);
  EXPECT_EQ(l.trackBudgetBytesPerDay, 0);
  EXPECT_EQ(l.trackFieldLimitBytes, 2048u);
  EXPECT_EQ(l.trustedProxies, (std::vector<std::string>{"10.0.0.1", "::1"}));
  EXPECT_EQ(l.uidPerMinute, 30u);
  EXPECT_EQ(defaults.groupsPerHourPerUid, 10u);
  EXPECT_EQ(defaults.groupsPerHourPerAddress, 60u);
  EXPECT_EQ(defaults.groupsOwnedPerUid, 50u);
  EXPECT_EQ(service::loadConfig(std::nullopt, {{"QUIZ_GROUPS_OWNED_PER_UID", "3"}}).limits.groupsOwnedPerUid, 3u);
}

// However many keys come, a key that used up its allowance keeps its empty bucket while others have
// more left: 70,000 keys that spent one token each are forgotten before it, and it stays refused.
TEST(RateLimiter, AKeyThatUsedUpItsAllowanceIsNotForgottenForKeysThatSpentLess) {
  http::RateLimiter limiter(3, kHour);
  const int64_t now = 1'700'000'000'000;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(limiter.take("spent", now));
  for (int i = 0; i < 70000; ++i) ASSERT_TRUE(limiter.take("key " + std::to_string(i), now + 1));
  EXPECT_FALSE(limiter.take("spent", now + 2));
  EXPECT_FALSE(limiter.allows("spent", now + 2));
  // The newest keys are remembered too: each has two of its three tokens left.
  EXPECT_TRUE(limiter.take("key 69999", now + 2));
  EXPECT_TRUE(limiter.take("key 69999", now + 2));
  EXPECT_FALSE(limiter.take("key 69999", now + 2));
  // Time gives the spent key its allowance back, as it would have without the others.
  EXPECT_TRUE(limiter.take("spent", now + kHour / 3));
}

}  // namespace
}  // namespace quiz::test
