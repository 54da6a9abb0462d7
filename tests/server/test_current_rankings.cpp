// Rankings are as current as the database: every score, name and opt-out shows in the next request,
// whether this process or another one over the same database made the change, and places stay
// exact as totals move.
#include <algorithm>
#include <map>
#include <thread>

#include "harness.hpp"
#include "service/names.hpp"
#include "service/rankings.hpp"

namespace quiz::test {
namespace {

using nlohmann::json;

constexpr int64_t kHour = 3600 * 1000;

json list(Service& s, const std::string& target) { return s.get(target).json()["highscoreWrapperList"]; }

std::vector<int64_t> points(const json& rows) {
  std::vector<int64_t> out;
  for (const auto& r : rows) out.push_back(r["points"].get<int64_t>());
  return out;
}

class CurrentRankings : public StoreTest {
 protected:
  int64_t createGroup(Service& s, const std::string& owner, const std::string& title) {
    return s.get("/group/create/" + owner + "?title=" + encode(title)).json()["highscoreGroup"]["id"].get<int64_t>();
  }
  std::string codeOf(int64_t group) { return svc->store().groups.byId(group)->code; }

  // Players u0, u1, ... straight in the store, each with one score; ids follow the order of creation.
  store::Player player(int i) {
    auto& st = svc->store();
    std::string uid = "u" + std::to_string(i);
    if (!st.players.byUid(uid)) st.players.create(kQuiz, uid, 0);
    return *st.players.byUid(uid);
  }
  void score(int i, int64_t pts, int64_t at, std::optional<int64_t> group = std::nullopt) {
    std::string name = "Spieler " + std::to_string(i);
    ASSERT_EQ(svc->store().scores.save({player(i), name, service::nameKeys(name), pts, group, std::nullopt, at}),
              store::SaveResult::Saved);
  }
};

TEST_P(CurrentRankings, EveryChangeShowsInTheNextRequest) {
  std::string a = svc->newUid(), b = svc->newUid();
  svc->submit(500, a, "A");
  svc->submit(300, b, "B");
  const std::vector<std::string> lists = {"/highscore/", "/bestgames/", "/bestgames7d/", "/bestgames24h/"};
  for (const auto& l : lists) ASSERT_EQ(points(list(*svc, l + b)), (std::vector<int64_t>{500, 300})) << l;

  svc->submit(400, b, "Bea");  // a new game and a new name
  json totals = list(*svc, "/highscore/" + b);
  EXPECT_EQ(points(totals), (std::vector<int64_t>{700, 500}));
  EXPECT_EQ(totals[0]["name"], "Bea");
  EXPECT_EQ(totals[0]["self"], true);
  for (const auto& l : {"/bestgames/", "/bestgames7d/", "/bestgames24h/"}) {
    json games = list(*svc, l + a);
    EXPECT_EQ(points(games), (std::vector<int64_t>{500, 400, 300})) << l;
    EXPECT_EQ(games[2]["name"], "Bea") << l;
  }

  // A member's opt-out takes that member's group scores out of the group and the public ranking.
  int64_t g = createGroup(*svc, a, "Stammtisch");
  ASSERT_EQ(svc->get("/group/join/" + codeOf(g) + "?uid=" + b).status, 200);
  svc->submit(50, a, "A", "", g);
  svc->submit(60, b, "Bea", "", g);
  std::string group = "?highscoreGroup=" + std::to_string(g);
  ASSERT_EQ(points(list(*svc, "/highscore/" + a + group)), (std::vector<int64_t>{60, 50}));
  ASSERT_EQ(points(list(*svc, "/highscore/" + a)), (std::vector<int64_t>{760, 550}));
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(g) + "?uid=" + b).status, 200);
  EXPECT_EQ(points(list(*svc, "/highscore/" + a + group)), (std::vector<int64_t>{50}));
  EXPECT_EQ(points(list(*svc, "/highscore/" + a)), (std::vector<int64_t>{700, 550}));
  EXPECT_EQ(points(list(*svc, "/bestgames/" + a)), (std::vector<int64_t>{500, 400, 300, 50}));
}

TEST_P(CurrentRankings, AnotherProcessesChangesShowToo) {
  auto other = Service::beside(*svc);
  std::string a = svc->newUid(), b = svc->newUid();
  svc->submit(500, a, "A");
  int64_t g = createGroup(*svc, a, "Nachbarn");
  std::string group = "?highscoreGroup=" + std::to_string(g);
  svc->submit(70, a, "A", "", g);
  // Both processes have read every list before the other one changes it.
  for (Service* s : {svc.get(), other.get()}) {
    ASSERT_EQ(points(list(*s, "/highscore/" + a)), (std::vector<int64_t>{570}));
    ASSERT_EQ(points(list(*s, "/highscore/" + a + group)), (std::vector<int64_t>{70}));
    ASSERT_EQ(points(list(*s, "/bestgames24h/" + a)), (std::vector<int64_t>{500, 70}));
  }
  other->submit(900, b, "B");
  EXPECT_EQ(points(list(*svc, "/highscore/" + a)), (std::vector<int64_t>{900, 570}));
  EXPECT_EQ(points(list(*svc, "/bestgames24h/" + a)), (std::vector<int64_t>{900, 500, 70}));
  EXPECT_EQ(points(list(*svc, "/bestgames/" + a)), (std::vector<int64_t>{900, 500, 70}));
  svc->submit(10, b, "B");
  EXPECT_EQ(points(list(*other, "/highscore/" + a)), (std::vector<int64_t>{910, 570}));
  // The owner deletes the group in one process; the other no longer shows its scores.
  ASSERT_EQ(other->get("/group/optout/" + std::to_string(g) + "?uid=" + a).status, 200);
  EXPECT_EQ(points(list(*svc, "/highscore/" + a)), (std::vector<int64_t>{910, 500}));
  EXPECT_EQ(points(list(*svc, "/bestgames24h/" + a)), (std::vector<int64_t>{900, 500, 10}));
  EXPECT_EQ(svc->get("/highscore/" + a + group).status, 404);
}

// The caller's place below the first hundred is 1 + the players with more points, checked for
// every player against totals kept here while scores move players across and along bands.
TEST_P(CurrentRankings, PlacesBelowTheFirstHundredFollowEveryScore) {
  std::map<int, int64_t> total;
  auto add = [&](int i, int64_t pts) {
    score(i, pts, svc->now());
    total[i] += pts;
  };
  for (int i = 0; i < 140; ++i) add(i, i < 12 ? 995 + i : (i * 379) % 4000);  // 12 around the 1000 edge
  auto check = [&](const char* when) {
    for (const auto& [i, pts] : total) {
      int64_t above = std::count_if(total.begin(), total.end(), [&](auto& t) { return t.second > pts; });
      json rows = list(*svc, "/highscore/u" + std::to_string(i));
      ASSERT_GE(rows.size(), 100u) << when;
      if (rows.size() == 101u) {
        EXPECT_EQ(rows[100]["index"], above + 1) << when << ": player " << i;
        EXPECT_EQ(rows[100]["points"], pts) << when << ": player " << i;
      } else {
        EXPECT_LT(above, 100) << when << ": player " << i << " is missing";
      }
    }
  };
  check("at first");
  add(5, 1);       // 1000 -> 1001, the same band
  add(4, 1);       // 999 -> 1000, into the next band
  add(20, 3000);   // far up
  add(139, 1000);  // exactly one band up
  add(7, 0);
  check("after new scores");
}

// The place of a caller's best game of all time, checked against the games kept here, around the
// edges of the bands of 100 points and after new games.
TEST_P(CurrentRankings, AllTimeGamePlacesFollowEveryGame) {
  std::vector<int64_t> games;
  auto play = [&](int i, int64_t pts) {
    score(i, pts, svc->now());
    games.push_back(pts);
  };
  for (int k = 0; k < 120; ++k) play(0, 250 + k * 7);  // one player's many games fill the first hundred
  for (int i = 1; i <= 12; ++i) play(i, 94 + i);       // 95 to 106, across the edge at 100
  auto check = [&](const char* when) {
    for (int i = 1; i <= 12; ++i) {
      json rows = list(*svc, "/bestgames/u" + std::to_string(i));
      ASSERT_EQ(rows.size(), 101u) << when;
      int64_t best = rows[100]["points"];
      int64_t above = std::count_if(games.begin(), games.end(), [&](int64_t g) { return g > best; });
      EXPECT_EQ(rows[100]["index"], above + 1) << when << ": player " << i;
    }
  };
  check("at first");
  play(13, 100);
  play(5, 199);  // player 5's best moves a band up
  play(14, 99);
  check("after new games");
}

// A submission's answer carries the ranking forward from the rows read before the save; it must be
// what a process reading the database afresh answers, as the saver enters the first hundred, ties
// with another player, rises inside the list, stays below it, renames, plays first, or plays in a group.
TEST_P(CurrentRankings, SubmissionAnswerIsTheRankingAfterTheSave) {
  auto fresh = Service::beside(*svc);
  for (int i = 0; i < 110; ++i) score(i, 1000 + 10 * i, svc->now());  // u109 leads with 2090, u0 is last
  auto check = [&](const std::string& uid, int64_t pts, const std::string& name, int64_t group = 0) {
    Reply r = svc->submit(pts, uid, name, "", group);
    ASSERT_EQ(r.status, 200);
    std::string target = "/highscore/" + uid + (group ? "?highscoreGroup=" + std::to_string(group) : "");
    EXPECT_EQ(r.json()["highscoreWrapperList"], list(*fresh, target)) << uid << " +" << pts;
  };
  ASSERT_EQ(list(*svc, "/highscore/u0").size(), 101u);  // the list is cached before the first save
  check("u0", 1100, "Spieler 0");    // 2100: from last place to the top
  check("u1", 1000, "Spieler 1");    // 2010: ties with u101, which reached 2010 first and stays ahead
  check("u2", 10, "Spieler 2");      // 1030: stays below the first hundred
  check("u50", 95, "Neu 50");        // 1595: rises inside the list, with a new name
  check("u50", 0, "Neu 50");         // the same total and name again
  std::string newcomer = svc->newUid();
  check(newcomer, 3000, "Neuling");  // a first game, straight to the top
  int64_t g = createGroup(*svc, newcomer, "Runde");
  check(newcomer, 40, "Neuling", g);
  check(newcomer, 60, "Neuling", g);
}

// A request that reads the ranking between the writer's commit and the writer putting the commit's
// lists in the cache is answered with the committed save, whether the lists come (committed) or the
// writer lost the commit's answer and drops them (rolled back).
TEST_P(CurrentRankings, ReadsBetweenACommitAndItsListsAnswerTheCommit) {
  for (bool listsCome : {true, false}) {
    SCOPED_TRACE(listsCome ? "committed" : "rolled back");
    auto& st = svc->store();
    std::string a = svc->newUid(), b = svc->newUid();
    svc->submit(500, a, listsCome ? "A1" : "A2");
    list(*svc, "/highscore/" + a);  // cached at the save's version
    {
      auto c = st.pool->acquire();
      c->begin(true);
      std::string name = listsCome ? "B1" : "B2";
      store::NewScore s{*st.players.byUid(b), name, service::nameKeys(name), 300, std::nullopt, std::nullopt,
                        svc->now()};
      store::SavedTotal saved;
      ASSERT_EQ(store::ScoreRepo::saveIn(*c, s, &saved, {}, nullptr), store::SaveResult::Saved);
      st.rankings.carryForward(*c, kQuiz, 0, service::kRankingRows, saved, service::kGameWindows);
      st.rankings.writesCommitting();
      c->commit();
    }
    json read;
    std::thread reader([&] { read = list(*svc, "/highscore/" + a); });
    if (listsCome) st.rankings.writesCommitted();
    else st.rankings.writesRolledBack();
    reader.join();
    std::vector<int64_t> expected = listsCome ? std::vector<int64_t>{500, 300}
                                              : std::vector<int64_t>{500, 500, 300, 300};
    EXPECT_EQ(points(read), expected);
  }
}

// The games lists cached before a save are carried forward with the saved game; each must be what a
// process reading the database afresh answers, as the game goes to the top, ties with an older game
// (which stays ahead), lands below the rows shown or below every row kept of a list longer than
// those, renames the player's other games, is a first game, a group's game or of 0 points, and once
// older games have left the window.
TEST_P(CurrentRankings, GamesListsAfterASaveAreWhatAFreshReadGives) {
  int64_t now = svc->now();
  for (int i = 0; i < 260; ++i) score(i % 130, 1000 + 5 * i, now - 2 * kHour);  // 1000 ... 2295
  score(3, 5000, now - 23 * kHour - 30 * 60 * 1000);
  auto fresh = Service::beside(*svc);
  const std::vector<std::string> lists = {"/bestgames/", "/bestgames7d/", "/bestgames24h/"};
  auto same = [&](const std::string& uid, const std::string& what) {
    for (const auto& l : lists) EXPECT_EQ(list(*svc, l + uid), list(*fresh, l + uid)) << l << uid << ": " << what;
  };
  for (const auto& l : lists) ASSERT_EQ(list(*svc, l + "u0").size(), 101u);  // cached before the first save
  auto play = [&](const std::string& uid, int64_t pts, const std::string& name, int64_t group = 0) {
    ASSERT_EQ(svc->submit(pts, uid, name, "", group).status, 200) << uid;
  };
  play("u5", 3000, "Spieler 5");
  same("u5", "to the top");
  play("u6", 2000, "Spieler 6");
  same("u6", "ties with the older game of 2000");
  play("u8", 1500, "Spieler 8");
  same("u8", "below the rows shown, among those kept");
  play("u7", 1100, "Spieler 7");
  same("u7", "below every row kept");
  play("u100", 1900, "Neu 100");
  same("u100", "renamed");
  json all = list(*svc, "/bestgames/u100");
  auto older = std::find_if(all.begin(), all.end(), [](const json& r) { return r["points"] == 2150; });
  ASSERT_NE(older, all.end());
  EXPECT_EQ((*older)["name"], "Neu 100");  // the player's older game, under its new name
  std::string newcomer = svc->newUid();
  play(newcomer, 2100, "Neuling");
  same(newcomer, "a first game");
  int64_t g = createGroup(*svc, newcomer, "Runde");
  play(newcomer, 2200, "Neuling", g);
  same(newcomer, "a group's game");
  play("u10", 0, "Spieler 10");
  same("u10", "0 points");
  play("u11", 2290, "Spieler 11");
  svc->setNow(now + kHour);  // the game of 5000 is 24.5 hours old
  fresh->setNow(now + kHour);
  same("u11", "after the oldest game left the window");
  EXPECT_EQ(list(*svc, "/bestgames24h/u11")[0]["points"], 3000);
}

// A rolling window drops games as they age, and the games below them move up into the list.
TEST_P(CurrentRankings, RollingWindowRefillsAsGamesAge) {
  int64_t now = svc->now();
  for (int k = 0; k < 150; ++k) score(0, 1000 + k, now - 23 * kHour);
  for (int k = 0; k < 150; ++k) score(1, 100 + k, now - kHour);
  score(2, 50, now - kHour / 2);
  json day = list(*svc, "/bestgames24h/u2");
  ASSERT_EQ(day.size(), 101u);
  EXPECT_EQ(day[0]["points"], 1149);
  EXPECT_EQ(day[99]["points"], 1050);
  EXPECT_EQ(day[100]["index"], 301);

  svc->setNow(now + 2 * kHour);  // the games of 23 hours ago are now 25 hours old
  day = list(*svc, "/bestgames24h/u2");
  ASSERT_EQ(day.size(), 101u);
  EXPECT_EQ(day[0]["points"], 249);
  EXPECT_EQ(day[99]["points"], 150);
  EXPECT_EQ(day[100]["index"], 151);
  EXPECT_EQ(list(*svc, "/bestgames7d/u2")[0]["points"], 1149);
}

// The place of a caller's best game of the last 24 hours, checked against the games kept here, for
// games at the edges of the hours and of the bands of 1000 points, with the window starting inside
// an hour, on an hour's first millisecond and on its last.
TEST_P(CurrentRankings, WindowGamePlacesAtHourAndBandEdges) {
  constexpr int64_t kDay = 24 * kHour;
  const int64_t start = (svc->now() / kHour) * kHour + kHour / 3;
  struct Game {
    int player;
    int64_t points, at;
  };
  std::vector<Game> games;
  auto play = [&](int i, int64_t pts, int64_t at) {
    score(i, pts, at);
    games.push_back({i, pts, at});
  };
  for (int k = 0; k < 110; ++k) play(0, 5000 + k, start);  // one player's many games fill the first hundred
  const int64_t edge = ((start - kDay) / kHour + 1) * kHour;  // the first whole hour of the first window
  const std::vector<int64_t> times = {start - kDay - 1, start - kDay, edge - 1, edge, edge + 1, start - 1, start};
  const std::vector<int64_t> pts = {0, 999, 1000, 1001, 1999, 2000, 2001};
  int player = 1;
  for (int64_t at : times)
    for (int64_t p : pts) play(player++, p, at);

  auto check = [&](int64_t now) {
    svc->setNow(now);
    int64_t since = now - kDay;
    for (int i = 1; i < player; ++i) {
      const Game& mine = games[110 + i - 1];
      json rows = list(*svc, "/bestgames24h/u" + std::to_string(i));
      if (mine.at < since) {
        EXPECT_EQ(rows.size(), 100u) << "now " << now << ": player " << i << " has no game in the window";
        continue;
      }
      int64_t above = std::count_if(games.begin(), games.end(),
                                    [&](const Game& g) { return g.at >= since && g.points > mine.points; });
      ASSERT_EQ(rows.size(), 101u) << "now " << now << ": player " << i;
      EXPECT_EQ(rows[100]["points"], mine.points) << "now " << now << ": player " << i;
      EXPECT_EQ(rows[100]["index"], above + 1) << "now " << now << ": player " << i;
    }
  };
  check(start);             // the window starts a third into an hour
  check(edge + kDay);       // on an hour's first millisecond
  check(edge + kDay - 1);   // on the last millisecond of the hour before
  check(edge + kDay + 1);
  play(player, 1000, edge);  // a new game at the edge joins the counts
  ++player;
  check(start);
}

QUIZ_BOTH_STORES(CurrentRankings);

// With a list's points counted at the first read, places come from the counts: they hold while the
// quiz is unchanged, also as games age out of a rolling window, and never outlive a change, whichever
// process made it.
class CountedRankings : public CurrentRankings {
 protected:
  void SetUp() override {
    CurrentRankings::SetUp();
    svc->store().rankings.setCountAfterReads(1);
  }
  // The list as the caller sees it, read once so that its counts are due and once more with them.
  json counted(Service& s, const std::string& target) {
    list(s, target);
    s.store().rankings.drainCounts();
    return list(s, target);
  }
};

TEST_P(CountedRankings, PlacesFromCountsAsGamesAge) {
  constexpr int64_t kDay = 24 * kHour, kSecond = 1000;
  const int64_t start = svc->now();
  struct Game {
    int64_t points, at;
  };
  std::vector<Game> games;
  auto play = [&](int i, int64_t pts, int64_t at) {
    score(i, pts, at);
    games.push_back({pts, at});
  };
  for (int k = 0; k < 110; ++k) play(0, 5000 + k, start);  // the first hundred, never aging
  // Players 1 to 30 each with a game that leaves the 24 hours i * 10 s after the start, and as many
  // games equal to the caller's (which are not above it).
  for (int i = 1; i <= 30; ++i) play(i, 100 + i, start - kDay + i * 10 * kSecond);
  for (int i = 31; i <= 35; ++i) play(i, 50, start - kDay + (i - 30) * 10 * kSecond);
  play(40, 50, start);
  auto expect = [&](int64_t now, const json& rows) {
    int64_t above = std::count_if(games.begin(), games.end(), [&](const Game& g) { return g.at >= now - kDay && g.points > 50; });
    ASSERT_EQ(rows.size(), 101u) << "at +" << (now - start) / kSecond << " s";
    EXPECT_EQ(rows[100]["points"], 50);
    EXPECT_EQ(rows[100]["self"], true);
    EXPECT_EQ(rows[100]["index"], above + 1) << "at +" << (now - start) / kSecond << " s";
  };
  expect(start, counted(*svc, "/bestgames24h/u40"));
  ASSERT_EQ(list(*svc, "/bestgames24h/u40")[100]["index"], 141);
  // The counts of the start hold games that have aged out since; they do not count.
  for (int64_t later : {int64_t(5), int64_t(65), int64_t(119), int64_t(121), int64_t(299), int64_t(301)}) {
    svc->setNow(start + later * kSecond);
    expect(svc->now(), list(*svc, "/bestgames24h/u40"));
  }
  EXPECT_EQ(list(*svc, "/bestgames24h/u40")[100]["index"], 111);
  svc->setNow(start + 65 * kSecond);  // back in time, behind the latest counts
  expect(svc->now(), list(*svc, "/bestgames24h/u40"));
  EXPECT_EQ(list(*svc, "/bestgames24h/u40")[100]["index"], 135);
}

TEST_P(CountedRankings, CountsNeverOutliveAChangeOfAnyProcess) {
  auto other = Service::beside(*svc);
  for (int i = 0; i < 150; ++i) score(i, 1000 + 10 * i, svc->now());
  score(200, 500, svc->now());
  const std::vector<std::string> lists = {"/highscore/u200", "/bestgames/u200", "/bestgames7d/u200",
                                          "/bestgames24h/u200"};
  for (const auto& l : lists) {
    json rows = counted(*svc, l);
    ASSERT_EQ(rows.size(), 101u) << l;
    EXPECT_EQ(rows[100]["index"], 151) << l;
  }
  // Another process saves a game above the caller, and one below it.
  std::string up = other->newUid(), down = other->newUid();
  ASSERT_EQ(other->submit(700, up, "Aufsteiger").status, 200);
  ASSERT_EQ(other->submit(100, down, "Neuling").status, 200);
  for (const auto& l : lists) EXPECT_EQ(list(*svc, l)[100]["index"], 152) << l;
  // This process's own save: 1300 in all, past the players of 1000 to 1300, and a game of 800, past
  // the game of 700.
  score(200, 800, svc->now());
  EXPECT_EQ(counted(*svc, "/highscore/u200")[100]["index"], 120);
  for (const auto& l : {"/bestgames/u200", "/bestgames7d/u200", "/bestgames24h/u200"})
    EXPECT_EQ(counted(*svc, l)[100]["index"], 151) << l;
  // A group's scores, then its removal by its owner, in the other process.
  int64_t g = createGroup(*other, up, "Weg");
  ASSERT_EQ(other->submit(2000, up, "Aufsteiger", "", g).status, 200);
  EXPECT_EQ(counted(*svc, "/highscore/u200")[100]["index"], 121);
  ASSERT_EQ(other->get("/group/optout/" + std::to_string(g) + "?uid=" + up).status, 200);
  EXPECT_EQ(list(*svc, "/highscore/u200")[100]["index"], 120);
}

// Counts of a games list whose reading saves overtook are brought up to the saves' version by the
// writer: places come from them again, each what a process reading the database afresh answers.
TEST_P(CountedRankings, CountsThatSavesOvertookCatchUp) {
  constexpr int64_t kDay = 24 * kHour;
  const int64_t start = svc->now();
  for (int i = 0; i < 150; ++i) score(i, 1000 + 10 * i, start - kHour);  // u0 1000 ... u149 2490
  score(150, 2600, start - 2 * kDay);  // only in the 7 days and all time
  auto fresh = Service::beside(*svc);
  auto& rankings = svc->store().rankings;
  // Saves before the reading, so that the writer's log of them reaches further back than it.
  ASSERT_EQ(svc->submit(1700, "u0", "Spieler 0").status, 200);
  ASSERT_EQ(svc->submit(900, "u1", "Spieler 1").status, 200);
  rankings.holdCounts();
  const std::vector<std::string> lists = {"/bestgames/u20", "/bestgames7d/u20", "/bestgames24h/u20"};
  for (const auto& l : lists) list(*svc, l);
  rankings.drainCounts();
  // Above u20's 1200, equal to it, below it; a newcomer above it.
  struct Save {
    std::string uid, name;
    int64_t points;
  };
  const std::vector<Save> saves = {
      {"u2", "Spieler 2", 1500}, {"u3", "Spieler 3", 1200}, {"u4", "Spieler 4", 1100}, {svc->newUid(), "Neuling", 3000}};
  for (const Save& s : saves) {
    Reply r = svc->submit(s.points, s.uid, s.name);
    ASSERT_EQ(r.status, 200) << s.uid;
    EXPECT_EQ(r.json()["nameUnique"], true) << s.uid;
  }
  rankings.releaseCounts();
  ASSERT_EQ(svc->submit(1250, "u5", "Spieler 5").status, 200);
  const std::vector<int64_t> windows = {0, 7 * kDay, kDay};
  std::vector<int64_t> caught;
  for (int64_t window : windows) caught.push_back(rankings.gameCountsVersion(kQuiz, window));
  // From there on the saves carry them.
  ASSERT_EQ(svc->submit(1260, "u6", "Spieler 6").status, 200);
  for (size_t k = 0; k < windows.size(); ++k) {
    EXPECT_EQ(caught[k], caught[0]) << windows[k];
    EXPECT_EQ(rankings.gameCountsVersion(kQuiz, windows[k]), caught[0] + 1) << windows[k];
  }
  rankings.setCountAfterReads(1000000);  // the places come from the counts caught up
  const std::vector<int64_t> places = {136, 136, 135};  // u150's game is not in the 24 hours
  for (size_t k = 0; k < lists.size(); ++k) {
    json rows = list(*svc, lists[k]);
    EXPECT_EQ(rows, list(*fresh, lists[k])) << lists[k];
    ASSERT_EQ(rows.size(), 101u) << lists[k];
    EXPECT_EQ(rows[100]["index"], places[k]) << lists[k];
  }
}

// Under steady saves the counts move with each save, so places keep coming from them without a
// count: each must be what a process reading the database afresh answers, as a saver's total moves
// past others, ties one, a newcomer enters, a game goes into a group, and games leave the 24 hours.
TEST_P(CountedRankings, CountsFollowEverySave) {
  constexpr int64_t kDay = 24 * kHour, kSecond = 1000;
  const int64_t start = svc->now();
  for (int i = 0; i < 250; ++i) score(i, 1000 + 10 * i, start - kHour);  // u0 1000 ... u249 3490
  // Games of 1600 to 1609 that leave the 24 hours 30 s from now.
  for (int i = 250; i < 260; ++i) score(i, 1600 + (i - 250), start - kDay + 30 * kSecond);
  auto fresh = Service::beside(*svc);
  const std::vector<std::string> lists = {"/highscore/", "/bestgames/", "/bestgames7d/", "/bestgames24h/"};
  const std::vector<std::string> callers = {"u0", "u50", "u100", "u130"};
  for (const auto& l : lists) ASSERT_EQ(counted(*svc, l + "u0").size(), 101u) << l;
  svc->store().rankings.setCountAfterReads(1000000);  // from here on only the saves move the counts
  auto& rankings = svc->store().rankings;
  auto versions = [&] {
    return std::vector<int64_t>{rankings.totalCountsVersion(kQuiz, 0), rankings.gameCountsVersion(kQuiz, 0),
                                rankings.gameCountsVersion(kQuiz, 7 * kDay), rankings.gameCountsVersion(kQuiz, kDay)};
  };
  std::vector<int64_t> counted = versions();
  ASSERT_NE(counted[0], 0);
  for (int64_t v : counted) ASSERT_EQ(v, counted[0]);
  auto same = [&](const std::string& what) {
    for (const auto& l : lists)
      for (const auto& uid : callers) EXPECT_EQ(list(*svc, l + uid), list(*fresh, l + uid)) << l << uid << ": " << what;
  };
  int saves = 0;
  auto play = [&](const std::string& uid, int64_t pts, const std::string& name, int64_t group = 0) {
    Reply saved = svc->submit(pts, uid, name, "", group);
    ASSERT_EQ(saved.status, 200) << uid;
    ++saves;
    // The answer is the ranking as the save left it, the saver's place from the counts carried.
    std::string ranking = "/highscore/" + uid + (group ? "?highscoreGroup=" + std::to_string(group) : "");
    EXPECT_EQ(saved.json()["highscoreWrapperList"], list(*fresh, ranking)) << uid << " +" << pts;
    // A group's game moves the group's total; the public ranking's counts are then left behind.
    std::vector<int64_t> now = versions();
    for (size_t k = group ? 1 : 0; k < now.size(); ++k) EXPECT_EQ(now[k], counted[0] + saves) << uid << " +" << pts;
  };
  same("at first");
  play("u10", 950, "Spieler 10");  // 2050: past u20 to u104, a game below u50's
  EXPECT_EQ(list(*svc, "/highscore/u50")[100]["index"], 211);
  same("a total moves past others");
  play("u11", 390, "Spieler 11");  // 1500: ties u50, which reached it first
  same("a total ties another");
  play("u12", 1500, "Spieler 12");  // a game equal to u50's best
  same("a game ties another");
  std::string newcomer = svc->newUid();
  play(newcomer, 1750, "Neuling");  // a first game and total
  EXPECT_EQ(list(*svc, "/bestgames24h/u50")[100]["index"], 211);
  same("a newcomer");
  play("u0", 0, "Spieler 0");  // 0 points: the total stays
  same("0 points");
  svc->setNow(start + 45 * kSecond);  // the games of 1600 to 1609 are past the 24 hours
  fresh->setNow(start + 45 * kSecond);
  EXPECT_EQ(list(*svc, "/bestgames24h/u50")[100]["index"], 201);
  same("games left the 24 hours");
  play("u130", 1, "Spieler 130");
  same("a save after games left the 24 hours");
  int64_t g = createGroup(*svc, newcomer, "Runde");
  play(newcomer, 200, "Neuling", g);
  same("a group's game");
}

// The first rows are written once per list and version; the caller's own row among them, and only
// that row, is marked, whoever asks.
TEST_P(CountedRankings, CachedRowsMarkOnlyTheCaller) {
  for (int i = 0; i < 5; ++i) score(i, 100 * (i + 1), svc->now());
  for (int asker : {4, 0, 2, 4}) {
    for (const char* l : {"/highscore/u", "/bestgames/u", "/bestgames24h/u"}) {
      json rows = list(*svc, l + std::to_string(asker));
      ASSERT_EQ(rows.size(), 5u) << l << asker;
      for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k]["self"], rows[k]["name"] == "Spieler " + std::to_string(asker)) << l << asker << " row " << k;
    }
  }
  // A second game of player 2 among the best games: both of its rows are the caller's.
  score(2, 250, svc->now());
  for (int asker : {2, 3}) {
    for (const char* l : {"/bestgames/u", "/bestgames24h/u"}) {
      json rows = list(*svc, l + std::to_string(asker));
      ASSERT_EQ(rows.size(), 6u) << l << asker;
      for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k]["self"], rows[k]["name"] == "Spieler " + std::to_string(asker)) << l << asker << " row " << k;
    }
  }
  json anon = list(*svc, "/highscore/app/testquiz");
  for (const auto& r : anon) EXPECT_EQ(r["self"], false);
}

QUIZ_BOTH_STORES(CountedRankings);

}  // namespace
}  // namespace quiz::test
