// Highscore groups: creation, listing, joining, scores in groups, competitions and opting out.
#include <map>
#include <sstream>
#include <thread>

#include "admin/admin.hpp"
#include "harness.hpp"
#include "store/pg_connection.hpp"

namespace quiz::test {
namespace {

using nlohmann::json;

// Drives the quiz service through its HTTP routes, once per store backend, and checks replies by
// status, JSON and sometimes raw text. Players come from newUid and make or join groups over HTTP,
// while competitions are added and released by running the admin command on the same store. Scores
// are then submitted with a group id, or with none, and read back as a ranking. Order matters in
// the tests: a player must belong to a group, or a competition be released, before a score can go
// into it.
class Groups : public StoreTest {
 protected:
  // Returns the whole reply, so a caller can look for either "highscoreGroup" or "error". The
  // title is encoded because a raw & or # would end it early in the query.
  json create(const std::string& uid, const std::string& title) {
    return svc->get("/group/create/" + uid + "?title=" + encode(title)).json();
  }
  // Group 0 stands for no group: the parameter is left out and the public ranking is returned.
  json ranking(const std::string& uid, int64_t group) {
    std::string target = "/highscore/" + uid + (group ? "?highscoreGroup=" + std::to_string(group) : "");
    return svc->get(target).json()["highscoreWrapperList"];
  }
  int64_t competition(const std::string& title, bool release) {
    std::ostringstream out, err;
    std::istringstream in;
    EXPECT_EQ(admin::run(svc->store(), {"group", "add", kQuiz, title}, 10000, in, out, err), 0) << err.str();
    // The id is not taken from the command's output but from the last entry of the quiz's list, so
    // this relies on a new competition being listed last.
    int64_t id = svc->store().groups.list(kQuiz).back().id;
    // A competition starts out closed; without this step it is listed as not playable and scores
    // for it get 403.
    if (release) EXPECT_EQ(admin::run(svc->store(), {"group", "release", std::to_string(id)}, 10000, in, out, err), 0);
    return id;
  }
};

TEST_P(Groups, CreatedGroupCarriesCodeAndOwner) {
  std::string uid = svc->newUid();
  json g = create(uid, "Büro & Co #1")["highscoreGroup"];
  EXPECT_EQ(g["title"], "Büro & Co #1");
  EXPECT_EQ(g["quizUid"], uid);
  EXPECT_EQ(g["isCompetition"], false);
  EXPECT_EQ(g["isPlayable"], true);
  std::string code = g["code"];
  EXPECT_EQ(code.size(), 6u);
  // The alphabet has 32 characters, leaving out I, O, 0 and 1, so six of them give 32^6 =
  // 1,073,741,824 possible codes.
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos);
}

TEST_P(Groups, TitleRules) {
  std::string uid = svc->newUid();
  ASSERT_TRUE(create(uid, "Familie").contains("highscoreGroup"));
  // Another player asks for the same title in capitals: titles are unique across players and
  // regardless of case.
  json taken = create(svc->newUid(), "FAMILIE");
  EXPECT_EQ(taken["error"], "HG-1");
  EXPECT_FALSE(taken["errorMessage"].get<std::string>().empty());
  // The limit is 40 characters: 41 gives HG-2, 40 passes. An empty title is also HG-2, but a line
  // feed (%0A) or a missing parameter is a plain 400, and an unknown uid 404.
  EXPECT_EQ(create(uid, std::string(41, 'x'))["error"], "HG-2");
  EXPECT_TRUE(create(uid, std::string(40, 'x')).contains("highscoreGroup"));
  EXPECT_EQ(svc->get("/group/create/" + uid + "?title=").json()["error"], "HG-2");
  EXPECT_EQ(svc->get("/group/create/" + uid + "?title=a%0Ab").status, 400);
  EXPECT_EQ(svc->get("/group/create/" + uid).status, 400);
  EXPECT_EQ(svc->get("/group/create/" + std::string(32, 'f') + "?title=x").status, 404);
}

// Titles are held to the rule of players' names: no invisible character or bidirectional control, so
// no title can pass for another one in a list; the joiners and selectors of emoji pass.
TEST_P(Groups, TitlesWithInvisibleCharactersAreRefused) {
  struct Case {
    const char* title;
    int status;
  };
  const Case cases[] = {
      {"Fami\u200Blie", 400},          // zero-width space
      {"\u202EeilimaF", 400},          // right-to-left override
      {"Fami\u00ADlie", 400},          // soft hyphen
      {"\uFEFFFamilie", 400},          // byte order mark
      {"Familie\u2066", 400},          // left-to-right isolate
      {"\u2764\uFE0F Familie", 200},  // heart with its emoji selector
      {"Fa\u0301milie", 200},          // a combining accent is visible
      {"\U0001F469\U0001F3FD\u200D\U0001F4BB Team", 200},  // woman technologist with a skin tone
  };
  std::string uid = svc->newUid();
  for (const Case& c : cases) {
    Reply r = svc->get("/group/create/" + uid + "?title=" + encode(c.title));
    EXPECT_EQ(r.status, c.status) << c.title;
    if (c.status == 200) EXPECT_TRUE(r.json().contains("highscoreGroup")) << c.title;
    else EXPECT_EQ(r.body, "") << c.title;
  }
  EXPECT_EQ(svc->get("/group/all/" + uid).json().size(), 3u);
}

TEST_P(Groups, AllListsCompetitionsFirstThenOwnAndJoinedGroups) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  int64_t mine = create(anna, "Annas")["highscoreGroup"]["id"];
  std::string bensCode = create(ben, "Bens")["highscoreGroup"]["code"];
  // Anna never joins this one, so her list must hold three groups and not four.
  create(ben, "Bens zweite");
  // Created last but expected first, which shows that the list is not simply in order of creation.
  int64_t comp = competition("Gewinnspiel", false);
  json joined = svc->get("/group/join/" + bensCode + "?uid=" + anna).json();
  EXPECT_EQ(joined["title"], "Bens");

  json all = svc->get("/group/all/" + anna).json();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]["id"], comp);
  EXPECT_EQ(all[0]["isCompetition"], true);
  EXPECT_EQ(all[0]["isPlayable"], false);
  EXPECT_FALSE(all[0].contains("code"));
  EXPECT_EQ(all[1]["id"], mine);
  EXPECT_EQ(all[2]["title"], "Bens");
}

// The uid is a player's only credential: a member's copy of a group says nothing of its owner.
TEST_P(Groups, OnlyTheOwnerReceivesTheOwnersUid) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  json created = create(anna, "Annas")["highscoreGroup"];
  std::string code = created["code"];
  json joined = svc->get("/group/join/" + code + "?uid=" + ben).json();
  EXPECT_EQ(joined["title"], "Annas");
  EXPECT_EQ(joined["code"], code);
  EXPECT_FALSE(joined.contains("quizUid"));
  json bensList = svc->get("/group/all/" + ben).json();
  ASSERT_EQ(bensList.size(), 1u);
  EXPECT_FALSE(bensList[0].contains("quizUid"));
  EXPECT_EQ(bensList[0]["id"], created["id"]);
  json annasList = svc->get("/group/all/" + anna).json();
  ASSERT_EQ(annasList.size(), 1u);
  EXPECT_EQ(annasList[0]["quizUid"], anna);
  // The owner joining with the group's own code is still its owner.
  EXPECT_EQ(svc->get("/group/join/" + code + "?uid=" + anna).json()["quizUid"], anna);
  // Joining her own group must not add a second entry to her list.
  EXPECT_EQ(svc->get("/group/all/" + anna).json().size(), 1u);
}

TEST_P(Groups, JoinRefusalsHaveEmptyBodies) {
  std::string anna = svc->newUid();
  std::string code = create(anna, "Annas")["highscoreGroup"]["code"];
  std::string lower = code;
  for (char& c : lower) c = char(std::tolower(c));
  // Codes are accepted in lower case too. This success also shows that the code works, so the
  // refusals below are due to what each target changes.
  EXPECT_EQ(svc->get("/group/join/" + lower + "?uid=" + svc->newUid()).status, 200);
  // In order: a code that no group has, no uid, a uid that no player has, and a player of another
  // quiz. All four look the same to the caller.
  for (const std::string& target : {"/group/join/ZZZZZZ?uid=" + anna, "/group/join/" + code,
                                    "/group/join/" + code + "?uid=" + std::string(32, '0'),
                                    "/group/join/" + code + "?uid=" + svc->newUid("allgemeinwissen")}) {
    Reply r = svc->get(target);
    EXPECT_EQ(r.status, 404) << target;
    EXPECT_EQ(r.body, "") << target;
  }
}

TEST_P(Groups, ScoresGoIntoGroupsOnlyForMembersOfPlayableGroups) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  int64_t annas = create(anna, "Annas")["highscoreGroup"]["id"];
  int64_t closed = competition("Noch zu", false);
  // Two different reasons for 403: Ben is not a member of Anna's group, and the competition has
  // not been released.
  EXPECT_EQ(svc->submit(300, ben, "Ben", "", annas).status, 403);
  EXPECT_EQ(svc->submit(300, ben, "Ben", "", closed).status, 403);
  ASSERT_EQ(svc->submit(300, anna, "Anna", "", annas).status, 200);
  ASSERT_EQ(svc->submit(200, anna, "Anna").status, 200);
  EXPECT_EQ(ranking(anna, annas)[0]["points"], 300);
  // Group scores count here as well: 300 + 200 = 500.
  EXPECT_EQ(ranking(anna, 0)[0]["points"], 500);  // the public ranking sums every score
  EXPECT_EQ(svc->get("/highscore/" + anna + "?highscoreGroup=12345").status, 404);
}

TEST_P(Groups, CompetitionRegistersAValidAddressAndRefusesABadOne) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  int64_t comp = competition("Gewinnspiel", true);
  Reply saved = svc->submit(700, anna, "Anna", "anna@example.de", comp);
  // The expected ending is 40 bytes long; on a shorter body size() - 40 would wrap around and
  // substr would throw.
  ASSERT_GE(saved.body.size(), 40u) << saved.status;
  // Compared as raw text because parsing into json loses the order of the members, and this pins
  // both the order and the position at the end.
  EXPECT_EQ(saved.body.substr(saved.body.size() - 40), ",\"inxmailStatus\":true,\"nameUnique\":true}");
  json ok = saved.json();
  EXPECT_EQ(ok["nameUnique"], true);
  EXPECT_EQ(ok["inxmailStatus"], true);
  EXPECT_EQ(ok["highscoreWrapperList"][0]["points"], 700);
  // A bad address refuses the whole submission: the reply has no ranking, and Ben's 800 points do
  // not appear in the competition.
  json bad = svc->submit(800, ben, "Ben", "ben@example", comp).json();
  EXPECT_EQ(bad, (json{{"nameUnique", true}, {"inxmailStatus", false}}));
  EXPECT_EQ(ranking(anna, comp).size(), 1u);
  // Without a competition an address is neither stored nor echoed.
  json plain = svc->submit(100, ben, "Ben", "ben@example.de").json();
  EXPECT_FALSE(plain.contains("inxmailStatus"));
  auto rows = svc->store().pool->acquire()->query("SELECT email FROM registrations");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text(0), "anna@example.de");
}

TEST_P(Groups, MemberOptOutTakesOnlyThatMembersScoresInTheGroup) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  json g = create(anna, "Annas")["highscoreGroup"];
  int64_t id = g["id"];
  svc->get("/group/join/" + g["code"].get<std::string>() + "?uid=" + ben);
  svc->submit(100, anna, "Anna", "", id);
  svc->submit(200, ben, "Ben", "", id);
  svc->submit(50, ben, "Ben");
  EXPECT_EQ(svc->get("/group/optout/" + std::to_string(id) + "?uid=" + ben).status, 200);
  json inGroup = ranking(anna, id);
  ASSERT_EQ(inGroup.size(), 1u);
  EXPECT_EQ(inGroup[0]["name"], "Anna");
  json pub = ranking(anna, 0);
  ASSERT_EQ(pub.size(), 2u);
  // The play date is copied from the reply, so only the other fields are really tested. Ben had
  // 200 + 50 = 250 points; leaving the group takes the 200 out of the public ranking too.
  EXPECT_EQ(pub[1], (json{{"index", 2}, {"name", "Ben"}, {"playdate", pub[1]["playdate"]}, {"points", 50},
                          {"self", false}}));
  EXPECT_EQ(svc->get("/group/all/" + ben).json().size(), 0u);
  // He is no longer a member, so a second opt-out finds nothing to leave.
  EXPECT_EQ(svc->get("/group/optout/" + std::to_string(id) + "?uid=" + ben).status, 404);
}

TEST_P(Groups, OwnerOptOutDeletesTheGroupWithItsScores) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  json g = create(anna, "Annas")["highscoreGroup"];
  int64_t id = g["id"];
  svc->get("/group/join/" + g["code"].get<std::string>() + "?uid=" + ben);
  svc->submit(200, ben, "Ben", "", id);
  // The same route as for a member, but the owner's uid makes it delete the group for everyone.
  EXPECT_EQ(svc->get("/group/optout/" + std::to_string(id) + "?uid=" + anna).status, 200);
  EXPECT_EQ(svc->get("/group/all/" + ben).json().size(), 0u);
  // Ben's only score was in the group, so he vanishes from the public ranking as well.
  EXPECT_EQ(ranking(ben, 0).size(), 0u);
  EXPECT_EQ(svc->get("/group/join/" + g["code"].get<std::string>() + "?uid=" + ben).status, 404);
}

// A player's own group's ranking is for its members: anyone else, with a uid or without one, gets
// 403 without a body. Competition groups stay public.
TEST_P(Groups, APrivateGroupsRankingIsAnsweredOnlyToItsMembers) {
  std::string anna = svc->newUid(), ben = svc->newUid(), stranger = svc->newUid();
  json g = create(anna, "Annas")["highscoreGroup"];
  std::string id = std::to_string(g["id"].get<int64_t>());
  ASSERT_EQ(svc->get("/group/join/" + g["code"].get<std::string>() + "?uid=" + ben).status, 200);
  ASSERT_EQ(svc->submit(300, ben, "Ben", "", g["id"]).status, 200);
  // Knowing the group's id is not enough, whether the caller is a player outside the group or uses
  // a route that names no player.
  for (const std::string& target : {"/highscore/" + stranger + "?highscoreGroup=" + id,
                                    "/highscore/app/testquiz?highscoreGroup=" + id,
                                    "/highscore/app/7?highscoreGroup=" + id}) {
    Reply r = svc->get(target);
    EXPECT_EQ(r.status, 403) << target;
    EXPECT_EQ(r.body, "") << target;
  }
  // Anna may read the ranking without having a score in it; "self" is true only when Ben, whose
  // score it is, asks.
  for (const std::string& member : {anna, ben}) {
    json rows = ranking(member, g["id"]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"], "Ben");
    EXPECT_EQ(rows[0]["self"], member == ben);
  }
  // A member who left is a stranger again.
  ASSERT_EQ(svc->get("/group/optout/" + id + "?uid=" + ben).status, 200);
  EXPECT_EQ(svc->get("/highscore/" + ben + "?highscoreGroup=" + id).status, 403);

  int64_t comp = competition("Gewinnspiel", true);
  ASSERT_EQ(svc->submit(700, anna, "Anna", "anna@example.de", comp).status, 200);
  for (const std::string& target : {"/highscore/" + stranger + "?highscoreGroup=" + std::to_string(comp),
                                    "/highscore/app/testquiz?highscoreGroup=" + std::to_string(comp)}) {
    Reply r = svc->get(target);
    ASSERT_EQ(r.status, 200) << target;
    EXPECT_EQ(r.json()["highscoreWrapperList"][0]["points"], 700) << target;
  }
}

// A deleted group's id is never handed out again, not even when it was the highest.
TEST_P(Groups, IdsAreNotReused) {
  std::string anna = svc->newUid();
  int64_t first = create(anna, "Erste")["highscoreGroup"]["id"];
  int64_t second = create(anna, "Zweite")["highscoreGroup"]["id"];
  // Makes sure the group deleted next has the highest id; an id picked as highest plus one would
  // then repeat it.
  ASSERT_GT(second, first);
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(second) + "?uid=" + anna).json()["deleted"], true);
  int64_t third = create(anna, "Dritte")["highscoreGroup"]["id"];
  EXPECT_GT(third, second);
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(third) + "?uid=" + anna).json()["deleted"], true);
  // Competitions are created through the admin command, so this checks that they too get an id
  // above the deleted one.
  EXPECT_GT(competition("Gewinnspiel", false), third);
}

// The check that a group is there, made inside the join's write: a group deleted since the player
// found it takes no member, and the join is told so.
TEST_P(Groups, AJoinOfAGroupDeletedSinceItWasFoundStoresNothing) {
  std::string anna = svc->newUid(), ben = svc->newUid();
  int64_t id = create(anna, "Annas")["highscoreGroup"]["id"];
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(id) + "?uid=" + anna).json()["deleted"], true);
  bool joined = true;
  EXPECT_NO_THROW(joined = svc->store().groups.join(id, svc->store().players.byUid(ben)->id));
  EXPECT_FALSE(joined);
  EXPECT_TRUE(svc->store().pool->acquire()->query("SELECT 1 FROM memberships WHERE group_id = ?", {id}).empty());
}

QUIZ_BOTH_STORES(Groups);

// Joins and saves racing the owner's deletion of their group, from many clients at once.
class GroupRaces : public Groups {
 protected:
  http::ServerLimits limits() const override {
    http::ServerLimits l;
    l.maxConnectionsPerAddress = 0;  // every client comes from 127.0.0.1
    return l;
  }
  int64_t count(const std::string& sql, const store::Params& params = {}) {
    return svc->store().pool->acquire()->query(sql, params).front().integer(0);
  }
};

// Each join and each save is answered as before the deletion (200) or as after it (404), never with
// a failure, and nothing of the group is left: no member, no score, no total.
TEST_P(GroupRaces, JoinsAndSavesRacingTheOwnersDeletionAreAnsweredAsBeforeOrAfterIt) {
  constexpr int kClients = 100;
  std::map<int, int> joins, saves;
  for (int round = 0; round < 3; ++round) {
    std::string owner = svc->newUid();
    std::vector<std::string> players;
    for (int i = 0; i < kClients; ++i) players.push_back(svc->newUid());
    json joining = create(owner, "Beitritt " + std::to_string(round))["highscoreGroup"];
    json playing = create(owner, "Spiel " + std::to_string(round))["highscoreGroup"];
    const int64_t joiningId = joining["id"], playingId = playing["id"];
    for (const auto& uid : players)
      ASSERT_EQ(svc->get("/group/join/" + playing["code"].get<std::string>() + "?uid=" + uid).status, 200);

    std::vector<int> joined(kClients), saved(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        joined[i] = svc->get("/group/join/" + joining["code"].get<std::string>() + "?uid=" + players[i]).status;
      });
      clients.emplace_back([&, i] {
        saved[i] = svc->submit(100 + i, players[i], "R" + std::to_string(round) + "-" + std::to_string(i), "",
                               playingId).status;
      });
    }
    EXPECT_EQ(svc->get("/group/optout/" + std::to_string(joiningId) + "?uid=" + owner).status, 200);
    EXPECT_EQ(svc->get("/group/optout/" + std::to_string(playingId) + "?uid=" + owner).status, 200);
    for (auto& t : clients) t.join();
    for (int i = 0; i < kClients; ++i) {
      ++joins[joined[i]];
      ++saves[saved[i]];
    }
    for (int64_t id : {joiningId, playingId}) {
      EXPECT_EQ(count("SELECT COUNT(*) FROM memberships WHERE group_id = ?", {id}), 0);
      EXPECT_EQ(count("SELECT COUNT(*) FROM scores WHERE group_id = ?", {id}), 0);
      EXPECT_EQ(count("SELECT COUNT(*) FROM totals WHERE group_id = ?", {id}), 0);
    }
  }
  for (const auto* answers : {&joins, &saves})
    for (const auto& [status, n] : *answers) EXPECT_TRUE(status == 200 || status == 404) << status << ": " << n;
  // The saves that came before a deletion are in the public totals, those after it nowhere.
  EXPECT_EQ(count("SELECT COUNT(*) FROM totals WHERE group_id = 0 AND points <> "
                  "(SELECT COALESCE(SUM(points), 0) FROM scores s WHERE s.player_id = totals.player_id)"),
            0);
}

// PostgreSQL lets a deletion and a write run side by side: a join or save that comes while the
// deletion is under way waits for it, and then finds the group gone. (SQLite writes one transaction
// at a time, so there a deletion is always wholly before or after.)
TEST_P(GroupRaces, AJoinOrSaveWaitsForADeletionUnderWayAndFindsTheGroupGone) {
  if (GetParam() == Backend::Sqlite) GTEST_SKIP() << "SQLite runs no write beside another";
  std::string anna = svc->newUid(), ben = svc->newUid(), cleo = svc->newUid();
  json g = create(anna, "Annas")["highscoreGroup"];
  const int64_t id = g["id"];
  const std::string code = g["code"];
  ASSERT_EQ(svc->get("/group/join/" + code + "?uid=" + cleo).status, 200);

  store::PgConnection deleting(svc->dbUrl());
  deleting.begin(true);
  deleting.query("DELETE FROM score_groups WHERE id = ?", {id});  // its members go with it
  Reply joined, saved;
  std::thread joiner([&] { joined = svc->get("/group/join/" + code + "?uid=" + ben); });
  std::thread saver([&] { saved = svc->submit(300, cleo, "Cleo", "", id); });
  // Both wait for the deletion's lock on the group.
  store::PgConnection watching(svc->dbUrl());
  while (watching.query("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'", {}).front().integer(0) < 2)
    std::this_thread::yield();
  deleting.commit();
  joiner.join();
  saver.join();
  EXPECT_EQ(joined.status, 404);
  EXPECT_EQ(joined.body, "");
  EXPECT_EQ(saved.status, 404);
  EXPECT_EQ(saved.body, "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM scores"), 0);
}

QUIZ_BOTH_STORES(GroupRaces);

// A uid owns 3 groups at most; groups it joined do not count.
class OwnedGroups : public Groups {
 protected:
  service::Limits guards() const override {
    service::Limits l;
    l.groupsOwnedPerUid = 3;
    return l;
  }
};

TEST_P(OwnedGroups, AUidOwnsNoMoreGroupsThanAllowedAlsoWhenItAsksAtOnce) {
  const json tooMany = {{"error", "HG-3"},
                        {"errorMessage", "Sie haben zu viele Gruppen erstellt. Bitte später nochmal versuchen."}};
  std::string anna = svc->newUid(), ben = svc->newUid();
  std::string code = create(ben, "Bens")["highscoreGroup"]["code"];
  ASSERT_EQ(svc->get("/group/join/" + code + "?uid=" + anna).status, 200);

  std::vector<std::thread> threads;
  std::vector<json> answers(12);
  for (size_t i = 0; i < answers.size(); ++i)
    threads.emplace_back([&, i] { answers[i] = create(anna, "Annas " + std::to_string(i)); });
  for (auto& t : threads) t.join();
  std::vector<int64_t> created;
  for (const json& a : answers) {
    if (a.contains("highscoreGroup")) created.push_back(a["highscoreGroup"]["id"]);
    else EXPECT_EQ(a, tooMany);
  }
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(svc->get("/group/all/" + anna).json().size(), 4u);
  EXPECT_EQ(create(anna, "Annas letzte"), tooMany);
  EXPECT_TRUE(create(ben, "Bens zweite").contains("highscoreGroup"));

  // A group deleted makes room for another.
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(created[0]) + "?uid=" + anna).status, 200);
  EXPECT_TRUE(create(anna, "Annas letzte").contains("highscoreGroup"));
  EXPECT_EQ(create(anna, "Annas allerletzte"), tooMany);
}

QUIZ_BOTH_STORES(OwnedGroups);

}  // namespace
}  // namespace quiz::test
