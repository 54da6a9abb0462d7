// Rankings: sums per player, single games in time windows, own games; places, ties and self rows.
#include "harness.hpp"
#include "service/names.hpp"
#include "service/rankings.hpp"
#include "store/counts_reader.hpp"
#include "store/point_counts.hpp"
#include "store/versioned_map.hpp"

#include <atomic>
#include <map>
#include <random>
#include <thread>

namespace quiz::test {
namespace {

using nlohmann::json;

constexpr int64_t kHour = 3600 * 1000;

class Rankings : public StoreTest {
 protected:
  json list(const std::string& target) { return svc->get(target).json()["highscoreWrapperList"]; }
  static std::vector<int64_t> column(const json& rows, const char* key) {
    std::vector<int64_t> out;
    for (const auto& r : rows) out.push_back(r[key].get<int64_t>());
    return out;
  }
};

TEST_P(Rankings, PlayersBySumWithSharedPlaces) {
  std::string a = svc->newUid(), b = svc->newUid(), c = svc->newUid(), d = svc->newUid();
  svc->submit(300, a, "A");
  svc->submit(200, a, "A");  // A: 500
  svc->submit(400, b, "B");
  svc->submit(400, c, "C");
  svc->submit(100, d, "D");
  json rows = list("/highscore/" + c);
  EXPECT_EQ(column(rows, "points"), (std::vector<int64_t>{500, 400, 400, 100}));
  EXPECT_EQ(column(rows, "index"), (std::vector<int64_t>{1, 2, 2, 4}));
  EXPECT_EQ(rows[2]["name"], "C");
  EXPECT_EQ(rows[2]["self"], true);
  EXPECT_EQ(rows[1]["self"], false);
  // The same ranking for a caller without uid, by quiz id or number, marks nobody.
  for (const char* anon : {"/highscore/app/testquiz", "/highscore/app/7"})
    EXPECT_EQ(column(list(anon), "points"), (std::vector<int64_t>{500, 400, 400, 100})) << anon;
  EXPECT_EQ(svc->get("/highscore/app/nosuchquiz").status, 404);
  EXPECT_EQ(svc->get("/highscore/" + std::string(32, 'e')).status, 404);
}

TEST_P(Rankings, CallerBelowTheFirstHundredFollowsWithRealPlace) {
  auto& st = svc->store();
  for (int i = 0; i < 105; ++i) {
    std::string uid = "p" + std::to_string(i);
    st.players.create(kQuiz, uid, 0);
    std::string name = "Spieler " + std::to_string(i);
    st.scores.save({*st.players.byUid(uid), name, service::nameKeys(name),
                    1000 - i, std::nullopt, std::nullopt, svc->now()});
  }
  json rows = list("/highscore/p103");
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[99]["index"], 100);
  EXPECT_EQ(rows[100], (json{{"index", 104}, {"name", "Spieler 103"}, {"playdate", service::formatPlaydate(svc->now())},
                             {"points", 897}, {"self", true}}));
  EXPECT_EQ(list("/highscore/p5").size(), 100u);
  EXPECT_EQ(list("/highscore/app/testquiz").size(), 100u);
}

// The answers of the four lists are, byte for byte, the JSON of their rows written whole, across
// versions that keep most rows and change some: a new leader, a tie, a player renamed, a row's
// points raised, a game of the next day.
TEST_P(Rankings, AnswersAreTheirRowsWrittenWhole) {
  std::vector<std::string> uids;
  for (int i = 0; i < 6; ++i) {
    uids.push_back(svc->newUid());
    svc->submit(100 * (i + 1), uids.back(), "Spieler \"" + std::to_string(i) + "\" Ä\\");
  }
  auto& st = svc->store();
  service::Rankings rankings(st.rankings);
  auto dump = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  auto compare = [&](const std::string& step) {
    for (const std::string& uid : uids) {
      int64_t id = st.players.byUid(uid)->id;
      EXPECT_EQ(svc->get("/highscore/" + uid).body, dump(rankings.totals(kQuiz, 0, id))) << step;
      const std::vector<std::pair<std::string, int64_t>> lists = {
          {"/bestgames/", 0}, {"/bestgames7d/", 7 * 24 * kHour}, {"/bestgames24h/", 24 * kHour}};
      for (const auto& [route, window] : lists)
        EXPECT_EQ(svc->get(route + uid).body, dump(rankings.games(kQuiz, window, svc->now(), id))) << step << route;
    }
  };
  compare("first");
  svc->submit(900, uids[0], "Spieler 0");  // a new leader, with a new name
  compare("leader renamed");
  svc->submit(300, uids[1], "Spieler \"1\" Ä\\");  // a total tied with another
  compare("tie");
  svc->setNow(svc->now() + kHour);
  svc->submit(50, uids[5], "Zuletzt");
  compare("renamed, an hour later");
  svc->setNow(svc->now() + 24 * kHour);
  svc->submit(120, uids[3], "Spieler \"3\" Ä\\");
  compare("next day");
}

// A caller's own row below the first hundred is written as the JSON library writes it, whatever its
// name holds: quotes, backslashes, control characters, letters beyond ASCII, bytes that are no UTF-8.
TEST_P(Rankings, CallersRowBelowTheFirstHundredIsItsJson) {
  auto& st = svc->store();
  auto save = [&](const std::string& uid, const std::string& name, int64_t points) {
    st.players.create(kQuiz, uid, 0);
    st.scores.save({*st.players.byUid(uid), name, service::nameKeys(name), points, std::nullopt, std::nullopt,
                    svc->now()});
  };
  for (int i = 0; i < 100; ++i) save("top" + std::to_string(i), "Spieler " + std::to_string(i), 1000 - i);
  std::vector<std::string> names = {"Spieler 7", "Sp\"iel\\er", "Jürgen Groß", "Tab\tund\x01"};
  if (GetParam() == Backend::Sqlite) names.push_back("kaputt \xff\xc3");  // PostgreSQL keeps only UTF-8
  service::Rankings rankings(st.rankings);
  auto dump = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  for (size_t i = 0; i < names.size(); ++i) {
    std::string uid = "low" + std::to_string(i);
    save(uid, names[i], 10 + int64_t(i));
    int64_t id = st.players.byUid(uid)->id;
    EXPECT_EQ(svc->get("/highscore/" + uid).body, dump(rankings.totals(kQuiz, 0, id))) << names[i];
    EXPECT_EQ(svc->get("/bestgames/" + uid).body, dump(rankings.games(kQuiz, 0, svc->now(), id))) << names[i];
  }
}

TEST_P(Rankings, BestGamesByWindow) {
  std::string a = svc->newUid(), b = svc->newUid();
  int64_t now = svc->now();
  svc->setNow(now - 8 * 24 * kHour);
  svc->submit(900, a, "A");  // only in the all-time list
  svc->setNow(now - 2 * 24 * kHour);
  svc->submit(800, b, "B");  // and in the 7-day list
  svc->setNow(now - kHour);
  svc->submit(100, a, "A");
  svc->submit(700, b, "B");
  svc->setNow(now);
  EXPECT_EQ(column(list("/bestgames/" + a), "points"), (std::vector<int64_t>{900, 800, 700, 100}));
  EXPECT_EQ(column(list("/bestgames7d/" + a), "points"), (std::vector<int64_t>{800, 700, 100}));
  json day = list("/bestgames24h/" + b);
  EXPECT_EQ(column(day, "points"), (std::vector<int64_t>{700, 100}));
  EXPECT_EQ(day[0]["self"], true);
  EXPECT_EQ(day[1]["self"], false);
  EXPECT_EQ(day[0]["playdate"], service::formatPlaydate(now - kHour));
  svc->setNow(now + 2 * 24 * kHour);
  EXPECT_EQ(list("/bestgames24h/" + b).size(), 0u);
}

TEST_P(Rankings, BestGameOfACallerOutsideTheFirstHundred) {
  auto& st = svc->store();
  st.players.create(kQuiz, "many", 0);
  auto many = *st.players.byUid("many");
  for (int i = 0; i < 100; ++i)
    st.scores.save({many, "Viel", service::nameKeys("Viel"), 500 + i, std::nullopt, std::nullopt, svc->now()});
  std::string me = svc->newUid();
  svc->submit(500, me, "Ich");
  json rows = list("/bestgames24h/" + me);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[100]["self"], true);
  EXPECT_EQ(rows[100]["points"], 500);
  EXPECT_EQ(rows[99]["points"], 500);
  // The earlier 500 fills the 100th row; the caller's 500 follows and shares its place.
  EXPECT_EQ(rows[99]["index"], 100);
  EXPECT_EQ(rows[100]["index"], 100);
}

TEST_P(Rankings, OwnGamesBestFirstAllMarked) {
  std::string a = svc->newUid(), b = svc->newUid();
  svc->submit(10, a, "A");
  svc->submit(30, a, "A");
  svc->submit(30, a, "A");
  svc->submit(99, b, "B");
  json rows = list("/ownhighscore/" + a);
  EXPECT_EQ(column(rows, "points"), (std::vector<int64_t>{30, 30, 10}));
  EXPECT_EQ(column(rows, "index"), (std::vector<int64_t>{1, 1, 3}));
  for (const auto& r : rows) EXPECT_EQ(r["self"], true);
  EXPECT_EQ(list("/ownhighscore/" + svc->newUid()).size(), 0u);
}

// Of two equal totals, the one that reached it first ranks higher, whatever the players' ids: in a
// submission's answer (carried forward from the cached list), in a fresh read and in another process.
TEST_P(Rankings, EqualTotalsRankInOrderOfArrival) {
  std::string late = svc->newUid(), middle = svc->newUid(), early = svc->newUid();  // ids against arrival
  svc->submit(500, early, "Früh");
  svc->submit(200, middle, "Mitte");
  ASSERT_EQ(list("/highscore/app/testquiz").size(), 2u);
  svc->submit(300, middle, "Mitte");  // reaches 500 second
  json answer = svc->submit(500, late, "Spät").json()["highscoreWrapperList"];
  const std::vector<std::string> order = {"Früh", "Mitte", "Spät"};
  auto names = [](const json& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r["name"]);
    return out;
  };
  EXPECT_EQ(names(answer), order);
  EXPECT_EQ(column(answer, "index"), (std::vector<int64_t>{1, 1, 1}));
  EXPECT_EQ(answer[2]["self"], true);
  // A game of 0 points leaves the total, and the time it was reached, as they were.
  EXPECT_EQ(names(svc->submit(0, early, "Früh").json()["highscoreWrapperList"]), order);
  EXPECT_EQ(names(list("/highscore/" + middle)), order);
  auto other = Service::beside(*svc);
  EXPECT_EQ(names(other->get("/highscore/app/testquiz").json()["highscoreWrapperList"]), order);
}

// Of 101 equal totals, the first hundred are those that reached it first; the last one to reach it
// follows them with the place they share, although its player is the oldest.
TEST_P(Rankings, TheLastOfEqualTotalsFollowsTheFirstHundred) {
  std::string latecomer = svc->newUid();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(svc->submit(700, svc->newUid(), "Spieler " + std::to_string(i)).status, 200);
  json answer = svc->submit(700, latecomer, "Zuletzt").json()["highscoreWrapperList"];
  ASSERT_EQ(answer.size(), 101u);
  EXPECT_EQ(answer[0]["name"], "Spieler 0");
  EXPECT_EQ(answer[99]["name"], "Spieler 99");
  EXPECT_EQ(answer[100], (json{{"index", 1}, {"name", "Zuletzt"}, {"playdate", answer[100]["playdate"]},
                               {"points", 700}, {"self", true}}));
  EXPECT_EQ(list("/highscore/" + latecomer), answer);
  EXPECT_EQ(Service::beside(*svc)->get("/highscore/" + latecomer).json()["highscoreWrapperList"], answer);
}

// A total that loses a group's scores counts as reached by its last remaining game with points.
TEST_P(Rankings, ATotalAfterAnOptOutKeepsTheArrivalOfItsRemainingGames) {
  std::string third = svc->newUid(), second = svc->newUid(), first = svc->newUid();
  svc->submit(300, first, "Erste");
  svc->submit(300, second, "Zweite");
  svc->submit(300, third, "Dritte");
  int64_t group = svc->get("/group/create/" + second + "?title=Runde").json()["highscoreGroup"]["id"];
  svc->submit(100, second, "Zweite", "", group);
  ASSERT_EQ(column(list("/highscore/app/testquiz"), "points"), (std::vector<int64_t>{400, 300, 300}));
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(group) + "?uid=" + second).json()["deleted"], true);
  json rows = list("/highscore/app/testquiz");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["name"], "Erste");
  EXPECT_EQ(rows[1]["name"], "Zweite");
  EXPECT_EQ(rows[2]["name"], "Dritte");
}

QUIZ_BOTH_STORES(Rankings);

TEST(Playdate, IsDayMonthYear) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(service::formatPlaydate(1700000000000), "14.11.2023");
}

// Days in a zone with summer time, asked in an order in which a remembered day could answer for
// the wrong one: around midnight on the days the clocks change, and again in another zone.
TEST(Playdate, FollowsTheZoneAcrossTheChangesOfTime) {
  struct Case {
    const char* zone;
    int64_t millis;
    const char* day;
  };
  const Case cases[] = {
      {"Europe/Berlin", 1711886400000, "31.03.2024"},  // 2024-03-31 12:00 UTC, the day of the change to summer time
      {"Europe/Berlin", 1711837800000, "30.03.2024"},  // 2024-03-30 22:30 UTC, 23:30 CET, the evening before
      {"Europe/Berlin", 1711922399999, "31.03.2024"},  // 21:59:59.999 UTC, 23:59:59 CEST
      {"Europe/Berlin", 1711922400000, "01.04.2024"},  // 22:00 UTC, midnight CEST
      {"Europe/Berlin", 1711839599000, "30.03.2024"},  // 2024-03-30 22:59:59 UTC, 23:59:59 CET
      {"Europe/Berlin", 1711839600000, "31.03.2024"},  // 23:00 UTC, midnight CET
      {"Europe/Berlin", 1730030400000, "27.10.2024"},  // 2024-10-27 12:00 UTC, the day back to winter time
      {"Europe/Berlin", 1730069999000, "27.10.2024"},  // 22:59:59 UTC, 23:59:59 CET
      {"Europe/Berlin", 1730070000000, "28.10.2024"},  // 23:00 UTC, midnight CET
      {"Europe/Berlin", 1729979999000, "26.10.2024"},  // 2024-10-26 21:59:59 UTC, 23:59:59 CEST
      {"Europe/Berlin", 1729980000000, "27.10.2024"},  // 22:00 UTC, midnight CEST
      {"UTC", 1711922400000, "31.03.2024"},
      {"America/New_York", 1711922400000, "31.03.2024"},  // 18:00 EDT
      {"Europe/Berlin", 1711922400000, "01.04.2024"},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(service::formatPlaydate(c.millis), c.day) << c.zone << " " << c.millis;
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

// A list's counts of points: rows above a number, for numbers above, on, between and below the
// counted values.
TEST(PointCounts, RowsAboveAnyNumber) {
  store::PointCounts counts;
  for (auto [points, rows] : std::vector<std::pair<int64_t, int64_t>>{{900, 2}, {500, 1}, {300, 4}, {0, 3}})
    counts.add(points, rows);
  const std::vector<std::pair<int64_t, int64_t>> cases = {
      {1000, 0}, {900, 0}, {899, 2}, {500, 2}, {499, 3}, {301, 3}, {300, 3}, {299, 7}, {1, 7}, {0, 7}, {-1, 10}};
  for (auto [points, above] : cases) EXPECT_EQ(counts.greater(points), above) << points;
  EXPECT_EQ(store::PointCounts{}.greater(0), 0);
}

// Counts carried past one write: a row moving from one value to another (onto a value held, to a
// new one, off the last row of a value, to the top or the bottom), a new row, and a write whose
// old value the counts do not hold.
TEST(PointCounts, CarriedPastOneWrite) {
  store::PointCounts counts;
  counts.version = 4;
  for (auto [points, rows] : std::vector<std::pair<int64_t, int64_t>>{{900, 2}, {500, 1}, {300, 4}}) counts.add(points, rows);
  struct Case {
    std::optional<int64_t> from;
    int64_t to;
    std::vector<std::pair<int64_t, int64_t>> above;  // (points, rows above them) after the write
  };
  const std::vector<Case> cases = {
      {300, 500, {{901, 0}, {900, 0}, {500, 2}, {499, 4}, {300, 4}, {299, 7}}},
      {500, 700, {{900, 0}, {700, 2}, {699, 3}, {500, 3}, {499, 3}, {300, 3}, {299, 7}}},
      {900, 1000, {{1000, 0}, {999, 1}, {900, 1}, {899, 2}, {500, 2}, {299, 7}}},
      {300, 200, {{500, 2}, {300, 3}, {299, 6}, {200, 6}, {199, 7}}},
      {std::nullopt, 600, {{900, 0}, {600, 2}, {500, 3}, {300, 4}, {299, 8}}},
      {std::nullopt, 300, {{500, 2}, {300, 3}, {299, 8}}},
  };
  for (const Case& c : cases) {
    auto next = counts.carried(5, c.from, c.to, 0);
    ASSERT_NE(next, nullptr) << c.to;
    EXPECT_EQ(next->version, 5);
    for (auto [points, above] : c.above) EXPECT_EQ(next->greater(points), above) << c.to << ": " << points;
  }
  EXPECT_EQ(counts.carried(5, 400, 600, 0), nullptr);
  // A window's counts: a game played before their window start is not in the list; one played
  // while the early games still reach is one of them.
  store::Rows rows = {store::Row{{int64_t(4), int64_t(0), int64_t(100), int64_t(2)}},
                      store::Row{{int64_t(4), int64_t(1), int64_t(100), int64_t(1010)}}};
  auto window = store::pointCountsOf(rows, 1000, 120000);
  EXPECT_EQ(window->carried(5, std::nullopt, 500, 999)->greater(0), 2);
  auto early = window->carried(5, std::nullopt, 500, 1005);
  EXPECT_EQ(early->greater(100), 1);
  EXPECT_EQ(early->agedAbove(1006, 100), 1);
  EXPECT_EQ(early->agedAbove(1011, 0), 2);
}

// Many writes carried one after another, as the writer carries them (new rows and rows moving up,
// onto values held and new ones, values emptied): after every write the carried counts answer as
// counts made afresh from the rows at that point, also across the times the changes are folded in.
TEST(PointCounts, CarriedAcrossManyWritesEqualFreshCounts) {
  std::mt19937 random(20);
  std::vector<int64_t> totals;  // each row's points
  std::map<int64_t, int64_t> held;  // rows per points value
  std::uniform_int_distribution<int64_t> points(0, 3000), game(0, 40);
  for (int i = 0; i < 500; ++i) ++held[totals.emplace_back(points(random))];
  auto fresh = [&](int64_t version) {
    store::Rows rows;
    for (auto [p, n] : held) rows.push_back(store::Row{{version, int64_t(0), p, n}});
    return store::pointCountsOf(rows, 0, 0);
  };
  std::shared_ptr<const store::PointCounts> counts = fresh(1);
  size_t folds = 0, longest = 0;
  for (int64_t version = 2; version < 3000; ++version) {
    std::optional<int64_t> from;
    int64_t to;
    if (random() % 4 == 0) {
      to = points(random);
      totals.push_back(to);
    } else {
      int64_t& row = totals[random() % totals.size()];
      from = row;
      to = row += game(random);
      if (--held[*from] == 0) held.erase(*from);
    }
    ++held[to];
    auto next = counts->carried(version, from, to, 0);
    ASSERT_NE(next, nullptr) << version;
    bool folded = next->changes() < counts->changes() / 2;
    folds += folded;
    longest = std::max(longest, next->changes());
    counts = next;
    if (version % 8 && !folded) continue;  // the counts are compared on every eighth write and after each fold
    auto expected = fresh(version);
    ASSERT_EQ(counts->rows, expected->rows) << version;
    for (int64_t p : {from.value_or(to) - 1, from.value_or(to), to - 1, to, to + 1, int64_t(-1), int64_t(1500)})
      ASSERT_EQ(counts->greater(p), expected->greater(p)) << version << ": " << p;
  }
  EXPECT_GE(folds, 2u);
  EXPECT_GT(longest, 100u);  // the changes were kept apart for a while before each fold
  // A value no row holds is refused as the old points of a write.
  int64_t empty = 0;
  while (held.count(empty)) ++empty;
  EXPECT_EQ(counts->carried(4000, empty, empty + 5, 0), nullptr);
}

// The shared table of cached values: a value of an older version never replaces a newer one, a
// full table starts over, and readers running beside a writer only ever see whole values, each
// version at least as new as the one they saw before.
TEST(VersionedMap, KeepsTheNewestAndReadsWhileWritten) {
  struct Value {
    int64_t version;
    int64_t twice;
  };
  auto value = [](int64_t v) { return std::make_shared<const Value>(Value{v, 2 * v}); };
  store::VersionedMap<Value> map(3);
  EXPECT_EQ(map.find("a"), nullptr);
  const std::vector<std::pair<int64_t, int64_t>> puts = {{3, 3}, {2, 3}, {3, 3}, {5, 5}, {4, 5}};  // (put, held)
  for (auto [put, held] : puts) {
    map.put("a", value(put));
    EXPECT_EQ(map.find("a")->version, held) << put;
  }
  map.put("b", value(1));
  map.put("c", value(1));
  map.put("d", value(7));  // a fourth key: the table starts over with it alone
  EXPECT_EQ(map.find("a"), nullptr);
  EXPECT_EQ(map.find("d")->version, 7);

  store::VersionedMap<Value> shared(100);
  std::atomic<bool> done = false;
  std::atomic<int> bad = 0;
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      int64_t last = 0;
      while (!done) {
        auto v = shared.find("k");
        if (!v) continue;
        if (v->twice != 2 * v->version || v->version < last) ++bad;
        last = v->version;
      }
    });
  for (int64_t v = 1; v <= 20000; ++v) {
    shared.put("k", value(v));
    if (v % 1000 == 0) shared.put("other" + std::to_string(v), value(v));  // keys added meanwhile
  }
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(shared.find("k")->version, 20000);
}

// Counts as the database hands them, in any order, with a window's early games: those of them that
// left the window are taken off, and the counts serve only as far as the early games reach.
TEST(PointCounts, FromRowsWithEarlyGames) {
  auto row = [](int64_t kind, int64_t points, int64_t n) { return store::Row{{int64_t(7), kind, points, n}}; };
  store::Rows rows = {row(0, 100, 2), row(1, 500, 1030), row(0, 900, 1), row(1, 100, 1010), row(0, 500, 3),
                      row(1, 900, 1020)};
  auto counts = store::pointCountsOf(rows, 1000, 120000);
  EXPECT_EQ(counts->version, 7);
  EXPECT_EQ(counts->greater(100), 4);
  EXPECT_EQ(counts->greater(500), 1);
  EXPECT_EQ(counts->greater(99), 6);
  EXPECT_EQ(counts->coveredUntil, 121000);
  const std::vector<std::tuple<int64_t, int64_t, int64_t>> aged = {
      {1000, 0, 0}, {1010, 0, 0}, {1011, 0, 1}, {1021, 0, 2}, {1021, 500, 1}, {1031, 0, 3}, {1031, 100, 2}};
  for (auto [from, points, n] : aged) EXPECT_EQ(counts->agedAbove(from, points), n) << from << " " << points;

  // As many early games as are kept: those of the last time may be cut off, so they serve up to it.
  store::Rows full = {row(0, 10, int64_t(store::PointCounts::kEarlyGames))};
  for (size_t i = 0; i < store::PointCounts::kEarlyGames; ++i) full.push_back(row(1, 10, 2000 + int64_t(i / 2)));
  EXPECT_EQ(store::pointCountsOf(full, 2000, 120000)->coveredUntil, 4047);
  EXPECT_EQ(store::pointCountsOf({row(0, 10, 1)}, 0, 0)->coveredUntil, 0);
}

}  // namespace
}  // namespace quiz::test
