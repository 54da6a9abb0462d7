// The writer: the jobs waiting together are one transaction with one commit, each answered after it;
// a job that fails or finds nothing to save is undone alone; what is queued at the end is still run.
#include <condition_variable>
#include <functional>
#include <set>
#include <thread>
#include <future>
#include <mutex>

#include "harness.hpp"

namespace quiz::test {
namespace {

class Writer : public StoreTest {
 protected:
  // The uids of the players whose rows are in the database, of those named w-...
  std::set<std::string> playersSaved() {
    std::set<std::string> out;
    for (const auto& r : svc->store().pool->acquire()->query("SELECT uid FROM players WHERE uid LIKE 'w-%'"))
      out.insert(r.text(0));
    return out;
  }
};

void addPlayer(store::Connection& c, const std::string& uid) {
  c.query("INSERT INTO players (quiz_id, uid, created_at) VALUES (?, ?, 0)", {std::string(kQuiz), uid});
}

// The job's outcome as a word: "ok", or the kind of failure it was told of.
std::string outcomeOf(std::exception_ptr failed) {
  if (!failed) return "ok";
  try {
    std::rethrow_exception(failed);
  } catch (const store::ConstraintError&) {
    return "constraint";
  } catch (const store::DbError&) {
    return "store";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST_P(Writer, JobsWaitingTogetherCommitOnceAndFailuresAreUndoneAlone) {
  store::Writer& writer = *svc->store().writer;
  // A first job holds the writer until the others are queued, so they wait together for one batch.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started, firstDone;
  uint64_t commitsBefore = writer.commits();
  writer.submit({[released, &started](store::Connection& c) {
                   started.set_value();
                   released.wait();
                   addPlayer(c, "w-first");
                   return true;
                 },
                 [&](std::exception_ptr) { firstDone.set_value(); }});
  started.get_future().wait();

  std::mutex mutex;
  std::condition_variable told;
  std::vector<std::string> outcomes(5);
  int answered = 0;
  bool committedWhenTold = true;
  struct Case {
    std::function<bool(store::Connection&)> run;
  };
  std::vector<Case> cases = {
      {[](store::Connection& c) { addPlayer(c, "w-kept"); return true; }},
      {[](store::Connection& c) {
         addPlayer(c, "w-threw");
         throw std::runtime_error("thrown");
         return true;
       }},
      {[](store::Connection& c) { addPlayer(c, "w-nothing"); return false; }},
      {[](store::Connection& c) {
         addPlayer(c, "w-clash");
         addPlayer(c, "w-first");  // the uid is taken by the first job: a broken constraint
         return true;
       }},
      {[](store::Connection& c) { addPlayer(c, "w-last"); return true; }},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    writer.submit({cases[i].run, [&, i](std::exception_ptr failed) {
                     std::lock_guard lock(mutex);
                     outcomes[i] = outcomeOf(failed);
                     // Told only after the commit: another connection sees the kept rows.
                     if (!failed && i == 0)
                       committedWhenTold = !svc->store()
                                                .pool->acquire()
                                                ->query("SELECT 1 FROM players WHERE uid = 'w-kept'")
                                                .empty();
                     ++answered;
                     told.notify_all();
                   }});
  release.set_value();
  firstDone.get_future().wait();
  {
    std::unique_lock lock(mutex);
    told.wait(lock, [&] { return answered == 5; });
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{"ok", "thrown", "ok", "constraint", "ok"}));
  EXPECT_TRUE(committedWhenTold);
  EXPECT_EQ(playersSaved(), (std::set<std::string>{"w-first", "w-kept", "w-last"}));
  // The first job's transaction, then one for the five jobs.
  EXPECT_EQ(writer.commits() - commitsBefore, 2u);
}

TEST_P(Writer, QueuedJobsAreRunAndAnsweredWhenTheStoreCloses) {
  std::string url = svc->dbUrl();
  auto store = store::openStore(url, 1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<std::string> outcomes;
  std::mutex mutex;
  store->writer->submit({[released](store::Connection& c) {
                           released.wait();
                           addPlayer(c, "w-0");
                           return true;
                         },
                         [&](std::exception_ptr f) { std::lock_guard l(mutex); outcomes.push_back(outcomeOf(f)); }});
  for (int i = 1; i <= 3; ++i)
    store->writer->submit({[i](store::Connection& c) { addPlayer(c, "w-" + std::to_string(i)); return true; },
                           [&](std::exception_ptr f) { std::lock_guard l(mutex); outcomes.push_back(outcomeOf(f)); }});
  std::thread closer([&] { store.reset(); });
  release.set_value();
  closer.join();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"ok", "ok", "ok", "ok"}));
  EXPECT_EQ(playersSaved(), (std::set<std::string>{"w-0", "w-1", "w-2", "w-3"}));
}

// SQLite writes one transaction at a time: a tracking record is committed by the writer, so it never
// waits for the write lock beside the writer's batches. PostgreSQL stores it on the request's own
// connection, in parallel with the writer.
TEST_P(Writer, TrackingRecordsAreCommittedByTheWriterOnSqlite) {
  store::Writer& writer = *svc->store().writer;
  const uint64_t perRecord = GetParam() == Backend::Sqlite ? 1 : 0;
  uint64_t before = writer.commits();
  Reply r = svc->post("/track", "appId=testquiz&currentMillis=1700000000001&screen=start");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"message":1700000000001,"success":true})");
  EXPECT_EQ(writer.commits() - before, perRecord);
  // Posted again: acknowledged alike, stored once.
  r = svc->post("/track", "appId=testquiz&currentMillis=1700000000001&screen=start");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"message":1700000000001,"success":true})");
  EXPECT_EQ(svc->post("/track", "appId=testquiz&currentMillis=1700000000002&screen=start").status, 200);
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 2);
  EXPECT_EQ(writer.commits() - before, 3 * perRecord);
}

QUIZ_BOTH_STORES(Writer);

// Saves queued together: each is checked against those before it in the batch (a look-alike name,
// a second game of one player, a repeated key), and the totals, arrivals and counts come out as if
// they had been saved one at a time.
class WriterSaves : public Writer {
 protected:
  service::Limits guards() const override {
    service::Limits l;
    l.idempotencyKeyDays = 30;
    return l;
  }
  // A submission's form and its extra header lines.
  struct Post {
    std::string form;
    std::vector<std::string> headers;
  };
  struct Batch {
    std::vector<Reply> replies;
    uint64_t commits = 0;  // the transactions committed meanwhile
  };
  // Holds the writer in a job of its own while the posts are queued one after another, so that its
  // next batch holds them in their order; then the holding job runs `held` (if given) on the writer's
  // connection and commits. Returns the answers.
  Batch postInOneBatch(const std::vector<Post>& posts, std::function<void(store::Connection&)> held = {}) {
    store::Writer& writer = *svc->store().writer;
    std::promise<void> release, started;
    std::shared_future<void> released = release.get_future().share();
    writer.submit({[released, &started, held](store::Connection& c) {
                     started.set_value();
                     released.wait();
                     if (held) held(c);
                     return true;
                   },
                   [](std::exception_ptr) {}});
    started.get_future().wait();
    const uint64_t commitsBefore = writer.commits();
    Batch out;
    out.replies.resize(posts.size());
    std::vector<std::thread> senders;
    for (size_t i = 0; i < posts.size(); ++i) {
      senders.emplace_back(
          [&, i] { out.replies[i] = request(svc->port(), "POST", "/highscore", posts[i].form, posts[i].headers); });
      while (writer.waiting() < i + 1) std::this_thread::yield();
    }
    release.set_value();
    for (auto& s : senders) s.join();
    out.commits = writer.commits() - commitsBefore;
    return out;
  }
  std::vector<std::vector<int64_t>> numbers(const std::string& sql) {
    std::vector<std::vector<int64_t>> out;
    for (const auto& r : svc->store().pool->acquire()->query(sql, {})) {
      out.emplace_back();
      for (size_t i = 0; i < r.cells.size(); ++i) out.back().push_back(r.integer(i));
    }
    return out;
  }
};

TEST_P(WriterSaves, SavesOfOneBatchSeeTheOnesBeforeThem) {
  const std::string anna = svc->newUid(), ben = svc->newUid(), cleo = svc->newUid(), dora = svc->newUid();
  struct Case {
    std::string uid;
    int64_t points;
    std::string name;
    std::string key;
    bool nameUnique;
  };
  const std::vector<Case> cases = {
      {anna, 100, "Anna", "", true},
      {ben, 200, "ANNA", "", false},  // looks like the name saved just before
      {anna, 300, "Anna", "", true},  // the same player again: total 400
      {cleo, 500, "Cleo", "k1", true},
      {cleo, 500, "Cleo", "k1", true},  // a repeat: answered, not saved again
      {dora, 400, "Dora", "", true},  // reaches 400 after Anna
  };
  std::vector<Post> posts;
  for (const Case& c : cases) {
    posts.push_back({submissionForm(c.points, c.uid, c.name, "", 0, kScoreSalt), {}});
    if (!c.key.empty()) posts.back().headers.push_back("Idempotency-Key: " + c.key);
  }
  const Batch batch = postInOneBatch(posts);
  const std::vector<Reply>& replies = batch.replies;

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(replies[i].status, 200);
    EXPECT_EQ(replies[i].json()["nameUnique"], cases[i].nameUnique);
  }
  // The holding job's transaction, then one for the six.
  EXPECT_EQ(batch.commits, 2u);
  nlohmann::json ranking = svc->get("/highscore/app/" + std::string(kQuiz)).json()["highscoreWrapperList"];
  std::vector<std::pair<std::string, int64_t>> rows;
  for (const auto& r : ranking) rows.emplace_back(r["name"], r["points"]);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int64_t>>{{"Cleo", 500}, {"Anna", 400}, {"Dora", 400}}));
  // Anna's second save answers her total.
  nlohmann::json second = replies[2].json()["highscoreWrapperList"];
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["points"], 400);
  EXPECT_EQ(second[0]["self"], true);

  EXPECT_EQ(numbers("SELECT COUNT(*) FROM scores"), (std::vector<std::vector<int64_t>>{{4}}));
  EXPECT_EQ(numbers("SELECT group_id, band, players FROM total_bands WHERE players <> 0 ORDER BY 1, 2"),
            numbers("SELECT group_id, points / 1000, COUNT(*) FROM totals GROUP BY 1, 2 ORDER BY 1, 2"));
  EXPECT_EQ(numbers("SELECT band, games FROM game_bands WHERE games <> 0 ORDER BY 1"),
            numbers("SELECT points / 100, COUNT(*) FROM scores GROUP BY 1 ORDER BY 1"));
  EXPECT_EQ(numbers("SELECT hour, band, games FROM game_hours WHERE games <> 0 ORDER BY 1, 2"),
            numbers("SELECT played_at / 3600000, points / 1000, COUNT(*) FROM scores GROUP BY 1, 2 ORDER BY 1, 2"));
}

// A group deleted after a save into it was checked, before the writer's batch: that save is answered
// as a save into a group that is gone, and the batch's other saves, into another group and into the
// public ranking, are saved in the same transaction.
TEST_P(WriterSaves, ASaveIntoAGroupDeletedSinceItsCheckIsAnsweredAsGoneAndTheRestSaved) {
  const std::string anna = svc->newUid(), ben = svc->newUid(), cleo = svc->newUid();
  auto create = [&](const std::string& uid, const std::string& title) {
    return svc->get("/group/create/" + uid + "?title=" + title).json()["highscoreGroup"]["id"].get<int64_t>();
  };
  const int64_t gone = create(anna, "Weg"), kept = create(ben, "Bleibt");
  struct Case {
    std::string uid;
    std::string name;
    int64_t group;
    int status;
  };
  const std::vector<Case> cases = {
      {anna, "Anna", gone, 404}, {ben, "Ben", kept, 200}, {cleo, "Cleo", 0, 200}};
  std::vector<Post> posts;
  for (const Case& c : cases) posts.push_back({submissionForm(300, c.uid, c.name, "", c.group, kScoreSalt), {}});
  // The owner's deletion is committed by the holding job, after the saves were checked and before
  // their batch (the group's members go with it).
  const Batch batch =
      postInOneBatch(posts, [gone](store::Connection& c) { c.query("DELETE FROM score_groups WHERE id = ?", {gone}); });
  const std::vector<Reply>& replies = batch.replies;

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(replies[i].status, cases[i].status);
    if (cases[i].status != 200) EXPECT_EQ(replies[i].body, "");
  }
  // The deletion's transaction, then one for the three.
  EXPECT_EQ(batch.commits, 2u);
  EXPECT_EQ(numbers("SELECT player_id, COALESCE(group_id, 0), points FROM scores ORDER BY id"),
            numbers("SELECT id, " + std::to_string(kept) + ", 300 FROM players WHERE uid = '" + ben +
                    "' UNION ALL SELECT id, 0, 300 FROM players WHERE uid = '" + cleo + "'"));
  EXPECT_EQ(numbers("SELECT COUNT(*) FROM totals WHERE group_id = " + std::to_string(gone)),
            (std::vector<std::vector<int64_t>>{{0}}));
}

QUIZ_BOTH_STORES(WriterSaves);

}  // namespace
}  // namespace quiz::test
