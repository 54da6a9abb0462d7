// A database of the schema before look-alike names, arrival order and lasting group ids keeps its
// players, groups, members and scores through the upgrade, and takes on the new rules at once.
#include <filesystem>

#include "harness.hpp"
#include "store/embedded.hpp"
#include "store/pg_connection.hpp"
#include "store/sqlite_connection.hpp"

namespace quiz::test {
namespace {

using nlohmann::json;

std::unique_ptr<store::Connection> connect(const std::string& url) {
  if (url.rfind("sqlite:", 0) != 0) return std::make_unique<store::PgConnection>(url);
  std::filesystem::path file = url.substr(7);
  std::filesystem::create_directories(file.parent_path());
  return std::make_unique<store::SqliteConnection>(file.string());
}

// Applies the schema scripts whose names sort before `first`, recorded as the service records them.
void applyScriptsBefore(store::Connection& c, const std::string& first) {
  c.script("CREATE TABLE schema_migrations (name TEXT PRIMARY KEY, applied_at BIGINT NOT NULL)");
  bool pg = c.dialect() == store::Dialect::Postgresql;
  for (const auto& m : pg ? embedded::postgresqlMigrations() : embedded::sqliteMigrations())
    if (m.name < first) {
      c.script(m.sql);
      c.query("INSERT INTO schema_migrations (name, applied_at) VALUES (?, 0)", {m.name});
    }
}

// Players Anna, a look-alike "Аnna" (Cyrillic А) stored before names were compared by their look, and
// " Bob " with blanks around; Anna owns two groups, Аnna is a member of the first. Every total is 300:
// Аnna reached it first, then Anna with her group's score, then Bob, against the order of their ids.
const std::string kEarlierData = std::string(
    "INSERT INTO quizzes (quiz_id, number, max_points, score_salt, uid_salt) VALUES ('testquiz', 7, ") +
    std::to_string(kMaxPoints) + ", '" + kScoreSalt + "', '" + kUidSalt + "');" + R"(
INSERT INTO players (quiz_id, uid, name, name_key, created_at) VALUES ('testquiz', 'u-anna', 'Anna', 'anna', 0);
INSERT INTO players (quiz_id, uid, name, name_key, created_at) VALUES ('testquiz', 'u-look', 'Аnna', 'аnna', 0);
INSERT INTO players (quiz_id, uid, name, name_key, created_at) VALUES ('testquiz', 'u-bob', ' Bob ', ' bob ', 0);
INSERT INTO score_groups (quiz_id, title, title_key, code, is_competition, is_playable, owner_id, created_at)
SELECT 'testquiz', 'Annas', 'annas', 'ABCDEF', 0, 1, id, 0 FROM players WHERE uid = 'u-anna';
INSERT INTO score_groups (quiz_id, title, title_key, code, is_competition, is_playable, owner_id, created_at)
SELECT 'testquiz', 'Zweite', 'zweite', 'GHJKLM', 0, 1, id, 0 FROM players WHERE uid = 'u-anna';
INSERT INTO memberships (group_id, player_id) SELECT g.id, p.id FROM score_groups g, players p
WHERE (g.code = 'ABCDEF' AND p.uid IN ('u-anna', 'u-look')) OR (g.code = 'GHJKLM' AND p.uid = 'u-anna');
INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
SELECT 'testquiz', id, NULL, 300, 1000 FROM players WHERE uid = 'u-look';
INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
SELECT 'testquiz', id, NULL, 100, 2000 FROM players WHERE uid = 'u-anna';
INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
SELECT 'testquiz', p.id, g.id, 200, 3000 FROM players p, score_groups g WHERE p.uid = 'u-anna' AND g.code = 'ABCDEF';
INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
SELECT 'testquiz', id, NULL, 300, 4000 FROM players WHERE uid = 'u-bob';
INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at)
SELECT 'testquiz', COALESCE(group_id, 0), player_id, SUM(points), MAX(played_at) FROM scores GROUP BY group_id, player_id;
INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at)
SELECT 'testquiz', 0, player_id, SUM(points), MAX(played_at) FROM scores WHERE group_id IS NOT NULL GROUP BY player_id
ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET points = totals.points + excluded.points,
  last_played_at = excluded.last_played_at;
)";

class Upgrade : public ::testing::TestWithParam<Backend> {};

TEST_P(Upgrade, EarlierDataKeepsItsPlayersGroupsAndScores) {
  std::string url = freshDatabase(GetParam(), "upgrade");
  {
    auto c = connect(url);
    applyScriptsBefore(*c, "005");
    c->script(kEarlierData);
  }
  auto svc = Service::over(url);

  json ranking = svc->get("/highscore/app/testquiz").json()["highscoreWrapperList"];
  ASSERT_EQ(ranking.size(), 3u);
  EXPECT_EQ(ranking[0]["name"], "Аnna");
  EXPECT_EQ(ranking[1]["name"], "Anna");
  EXPECT_EQ(ranking[2]["name"], " Bob ");
  for (const auto& row : ranking) EXPECT_EQ(row["points"], 300);

  json members = svc->get("/group/all/u-look").json();
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0]["title"], "Annas");
  EXPECT_FALSE(members[0].contains("quizUid"));
  std::string first = std::to_string(members[0]["id"].get<int64_t>());
  json group = svc->get("/highscore/u-look?highscoreGroup=" + first).json()["highscoreWrapperList"];
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0]["points"], 200);

  // The names held keep their players, the look-alike stored before included; newcomers cannot take them.
  EXPECT_EQ(svc->submit(10, svc->newUid(), "Anna").json(), (json{{"nameUnique", false}}));
  EXPECT_EQ(svc->submit(10, svc->newUid(), "Bob").json(), (json{{"nameUnique", false}}));
  EXPECT_EQ(svc->submit(10, "u-look", "Аnna").json()["nameUnique"], true);
  EXPECT_EQ(svc->submit(10, "u-anna", "Anna").json()["nameUnique"], true);
  EXPECT_EQ(svc->submit(10, "u-bob", "Bob").json()["nameUnique"], true);

  // The id of the last group, deleted, does not come back.
  json all = svc->get("/group/all/u-anna").json();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]["quizUid"], "u-anna");
  int64_t last = all[1]["id"];
  ASSERT_EQ(svc->get("/group/optout/" + std::to_string(last) + "?uid=u-anna").json()["deleted"], true);
  EXPECT_GT(svc->get("/group/create/u-anna?title=Dritte").json()["highscoreGroup"]["id"].get<int64_t>(), last);
}

QUIZ_BOTH_STORES(Upgrade);

}  // namespace
}  // namespace quiz::test
