// The quiz-server program itself: an acknowledged score survives kill -9, SIGTERM stops cleanly and
// answers every request it has run, running out of descriptors neither stops nor spins it, and a
// descriptor limit below the connection cap lowers the cap.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <boost/system/system_error.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "harness.hpp"
#include "service/codec.hpp"

namespace quiz::test {
namespace {

// Runs quiz-server on a free port over the database; reads the port from its start-up line.
// fileLimit, when not 0, is the program's limit of open descriptors (soft and hard).
struct Process {
  pid_t pid = -1;
  unsigned short port = 0;
  FILE* err = nullptr;  // the program's standard error, open until it has stopped
  std::string startup;  // what the program wrote to standard error up to its start-up line

  // env: variables set for the program only.
  explicit Process(const std::string& db, const std::vector<std::pair<std::string, std::string>>& env = {},
                   rlim_t fileLimit = 0) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid = fork();
    if (pid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      dup2(out[1], 2);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      closefrom(3);  // nothing of the test's own descriptors counts against the program's limit
      if (fileLimit) {
        rlimit l{fileLimit, fileLimit};
        setrlimit(RLIMIT_NOFILE, &l);
      }
      execl(QUIZ_SERVER_BIN, QUIZ_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", db.c_str(), "--threads", "2",
            nullptr);
      _exit(127);
    }
    close(out[1]);
    err = fdopen(out[0], "r");
    char line[512];
    std::smatch m;
    while (fgets(line, sizeof line, err)) {
      std::string s(line);
      startup += s;
      if (std::regex_search(s, m, std::regex("listening on 127.0.0.1:(\\d+)"))) {
        port = static_cast<unsigned short>(std::stoi(m[1]));
        break;
      }
    }
  }
  int stop(int signal) {
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(err);
    return status;
  }
};

class ProgramTest : public ::testing::TestWithParam<Backend> {};

TEST_P(ProgramTest, AcknowledgedScoresSurviveKill9) {
  std::string db = freshDatabase(GetParam(), "kill");
  Process p(db, {{"QUIZ_SECONDS_BETWEEN_GAMES", "0"}});  // one player's games as fast as they come
  ASSERT_NE(p.port, 0);
  auto text = [&](const Reply& r) { return r.body; };
  std::string hex = text(request(p.port, "GET", "/uid?quizId=allgemeinwissen"));
  std::string uid;
  for (size_t i = 0; i + 1 < hex.size() && i < 64; i += 2) uid += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  int acknowledged = 0;
  for (int i = 1; i <= 20; ++i) {
    Reply r = request(p.port, "POST", "/highscore", submissionForm(10 * i, uid, "Zäh", "", 0, "Kq4wZ8nR2tX"));
    if (r.status == 200 && r.json()["nameUnique"] == true) ++acknowledged;
  }
  int status = p.stop(SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(acknowledged, 20);
  auto store = store::openStore(db, 1);
  auto rows = store->pool->acquire()->query("SELECT COUNT(*), SUM(points) FROM scores");
  EXPECT_EQ(rows[0].integer(0), 20);
  EXPECT_EQ(rows[0].integer(1), 2100);
  store.reset();
  dropDatabase(db);
}

TEST_P(ProgramTest, SigtermStopsCleanly) {
  std::string db = freshDatabase(GetParam(), "term");
  Process p(db);
  ASSERT_NE(p.port, 0);
  EXPECT_EQ(request(p.port, "GET", "/healthz").body, "ok");
  int status = p.stop(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  dropDatabase(db);
}

// Every thread of the running program, the store's writer and checkpointer among them, has SIGTERM and
// SIGINT blocked, so a stop signal at any moment after the start reaches the sigwait that drains it. The
// main thread is left out: while it waits in sigwait, the kernel shows the signals it waits for unblocked.
TEST_P(ProgramTest, EveryThreadBlocksTheStopSignals) {
  std::string db = freshDatabase(GetParam(), "mask");
  Process p(db);
  ASSERT_NE(p.port, 0);
  const uint64_t stopBits = (uint64_t(1) << (SIGTERM - 1)) | (uint64_t(1) << (SIGINT - 1));
  int threads = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(p.pid) + "/task")) {
    if (task.path().filename() == std::to_string(p.pid)) continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("SigBlk:", 0) == 0) {
        ++threads;
        EXPECT_EQ(std::stoull(line.substr(7), nullptr, 16) & stopBits, stopBits) << task.path() << ": " << line;
      }
  }
  EXPECT_GE(threads, 3);  // two io threads, the writer
  EXPECT_TRUE(WIFEXITED(p.stop(SIGTERM)));
  dropDatabase(db);
}

// The uid of an answer of GET /uid (hex of uid "#" checksum).
std::string uidOf(const Reply& r) {
  std::string text = service::fromHex(r.body).value_or("");
  return text.substr(0, text.find('#'));
}

// kWriters players that each submit the points 10, 20, 30, ... at once, one request after another,
// until the service no longer answers; keeps the points of every save the service acknowledged.
class SaveLoad {
 public:
  static constexpr int kWriters = 16;

  explicit SaveLoad(unsigned short port) {
    for (int w = 0; w < kWriters; ++w) uids_.push_back(uidOf(request(port, "GET", "/uid?quizId=allgemeinwissen")));
    for (int w = 0; w < kWriters; ++w)
      writers_.emplace_back([this, port, w] {
        for (int64_t points = 10;; points += 10) {
          Reply r;
          try {
            r = request(port, "POST", "/highscore",
                        submissionForm(points, uids_[w], "Schreiber" + std::to_string(w), "", 0, "Kq4wZ8nR2tX"));
          } catch (const boost::system::system_error&) {  // connection refused or reset: the service has gone
            return;
          }
          if (r.status == 0) return;  // closed unanswered
          std::lock_guard lock(mutex_);
          if (r.status == 200 && r.json()["nameUnique"] == true) acknowledged_[w].insert(points);
          ++answers_;
          progress_.notify_all();
        }
      });
  }
  ~SaveLoad() { join(); }
  void waitForAnswers(int n) {
    std::unique_lock lock(mutex_);
    progress_.wait(lock, [&] { return answers_ >= n; });
  }
  void join() {
    for (auto& t : writers_)
      if (t.joinable()) t.join();
  }
  // Per writer: the points saved in the database, and those acknowledged.
  std::vector<std::set<int64_t>> committed(const std::string& db) const {
    auto store = store::openStore(db, 1);
    std::vector<std::set<int64_t>> out(kWriters);
    auto rows = store->pool->acquire()->query("SELECT p.uid, s.points FROM scores s JOIN players p ON p.id = s.player_id");
    for (const auto& row : rows)
      for (int w = 0; w < kWriters; ++w)
        if (row.text(0) == uids_[w]) out[w].insert(row.integer(1));
    return out;
  }
  const std::set<int64_t>& acknowledged(int w) const { return acknowledged_[w]; }

 private:
  std::vector<std::string> uids_;
  std::vector<std::set<int64_t>> acknowledged_ = std::vector<std::set<int64_t>>(kWriters);
  std::mutex mutex_;
  std::condition_variable progress_;
  int answers_ = 0;
  std::vector<std::thread> writers_;
};

TEST_P(ProgramTest, SigtermAnswersEveryRequestItHasRun) {
  std::string db = freshDatabase(GetParam(), "drain");
  // Every writer saves as fast as it can, so the stop meets saves under way.
  Process p(db, {{"QUIZ_SECONDS_BETWEEN_GAMES", "0"}, {"QUIZ_GAMES_PER_DAY", "0"}});
  ASSERT_NE(p.port, 0);
  SaveLoad load(p.port);
  load.waitForAnswers(10 * SaveLoad::kWriters);
  int status = p.stop(SIGTERM);
  load.join();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  auto committed = load.committed(db);
  size_t saved = 0;
  for (int w = 0; w < SaveLoad::kWriters; ++w) {
    EXPECT_EQ(committed[w], load.acknowledged(w)) << "writer " << w;
    saved += committed[w].size();
  }
  EXPECT_GE(saved, 1u);
  dropDatabase(db);
}

// Saves of many players at once are committed together in batches; a kill -9 in the middle loses
// none that was acknowledged (a save may be committed with its answer never read).
TEST_P(ProgramTest, AcknowledgedConcurrentScoresSurviveKill9) {
  std::string db = freshDatabase(GetParam(), "killbatch");
  Process p(db, {{"QUIZ_SECONDS_BETWEEN_GAMES", "0"}, {"QUIZ_GAMES_PER_DAY", "0"}});
  ASSERT_NE(p.port, 0);
  SaveLoad load(p.port);
  load.waitForAnswers(20 * SaveLoad::kWriters);
  int status = p.stop(SIGKILL);
  load.join();
  EXPECT_TRUE(WIFSIGNALED(status));

  auto committed = load.committed(db);
  size_t acknowledged = 0;
  for (int w = 0; w < SaveLoad::kWriters; ++w) {
    for (int64_t points : load.acknowledged(w))
      EXPECT_TRUE(committed[w].count(points)) << "writer " << w << " lost its acknowledged " << points;
    // Each writer waits for an answer before its next save: at most the one unanswered save more.
    EXPECT_LE(committed[w].size(), load.acknowledged(w).size() + 1) << "writer " << w;
    acknowledged += load.acknowledged(w).size();
  }
  EXPECT_GE(acknowledged, size_t(20 * SaveLoad::kWriters));
  dropDatabase(db);
}

// CPU seconds the process has used (user and system), from /proc/<pid>/stat.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // the fields after the command name
  std::string f;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stoull(f);
    if (i == 15) stime = std::stoull(f);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

size_t openDescriptors(pid_t pid) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) ++n;
  return n;
}

TEST_P(ProgramTest, OutOfDescriptorsServesOpenConnectionsWithoutSpinning) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens files of its own to check a call (its type checks read the memory
  // map), so a program without a free descriptor fails inside the sanitizer, not in its own code.
  GTEST_SKIP() << "needs free descriptors under the sanitizers";
#endif
  std::string db = freshDatabase(GetParam(), "fds");
  constexpr rlim_t kLimit = 40;
  // Without a connection cap nothing is fitted to the limit, so the descriptors run out.
  Process p(db, {{"QUIZ_MAX_CONNECTIONS", "0"}}, kLimit);
  ASSERT_NE(p.port, 0);
  // More connections than the program has descriptors: it accepts until none is left, and the rest
  // wait in the listen queue.
  std::vector<std::unique_ptr<Connection>> hogs;
  for (rlim_t i = 0; i < 2 * kLimit; ++i) hogs.push_back(std::make_unique<Connection>(p.port));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (openDescriptors(p.pid) < kLimit && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(openDescriptors(p.pid), kLimit) << "the program did not run out of descriptors";

  // The first connection was accepted first: it is served while no descriptor is left.
  EXPECT_EQ(hogs[0]->get("/healthz").body, "ok");
  // Over a second of waiting, an accept loop that retries at once burns about that second of CPU;
  // one that pauses uses a small part of it. The sleep is the measuring interval.
  double cpuBefore = cpuSeconds(p.pid);
  auto wallBefore = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double cpu = cpuSeconds(p.pid) - cpuBefore;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  EXPECT_LT(cpu, 0.25 * wall) << "CPU seconds " << cpu << " in " << wall << " s";
  EXPECT_EQ(hogs[0]->get("/healthz").body, "ok");

  // With the descriptors back, new connections are accepted again.
  hogs.clear();
  Reply r;
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (r.status != 200 && std::chrono::steady_clock::now() < deadline) r = request(p.port, "GET", "/healthz");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "ok");
  int status = p.stop(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status));
  dropDatabase(db);
}

// With fewer descriptors than maxConnections wants, the cap is lowered to what the limit holds, and a
// connection past it is closed at once, unanswered, instead of waiting in the listen queue until a
// descriptor comes free. The connections within the cap are served on.
TEST_P(ProgramTest, ConnectionCapFitsTheDescriptorLimit) {
  std::string db = freshDatabase(GetParam(), "fit");
  // The hogs all come from 127.0.0.1: only the cap in all is reached.
  Process p(db, {{"QUIZ_MAX_CONNECTIONS_PER_ADDRESS", "0"}}, 256);
  ASSERT_NE(p.port, 0);
  // Two threads, so two pooled store connections: 64 + 2 * 2 descriptors are kept back.
  EXPECT_NE(p.startup.find("256 open descriptors allowed, maxConnections lowered from 10000 to 188"),
            std::string::npos)
      << p.startup;

  std::vector<std::unique_ptr<Connection>> hogs;
  for (int i = 0; i < 256; ++i) hogs.push_back(std::make_unique<Connection>(p.port));
  // The listen queue is taken in order: the hogs fill the cap, so the new connection is refused at
  // once. Without the lowered cap it would wait for a descriptor until the hogs time out.
  EXPECT_EQ(request(p.port, "GET", "/healthz").status, 0);
  EXPECT_EQ(hogs[0]->get("/healthz").body, "ok");
  std::string metrics = hogs[187]->get("/metrics").body;
  EXPECT_NE(metrics.find("quiz_http_connections_refused_total 69"), std::string::npos) << metrics;

  hogs.clear();
  Reply r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (r.status != 200 && std::chrono::steady_clock::now() < deadline) r = request(p.port, "GET", "/healthz");
  EXPECT_EQ(r.body, "ok");
  EXPECT_TRUE(WIFEXITED(p.stop(SIGTERM)));
  dropDatabase(db);
}

QUIZ_BOTH_STORES(ProgramTest);

}  // namespace
}  // namespace quiz::test
