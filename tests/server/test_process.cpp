// The quiz-server program itself: an acknowledged score survives kill -9, SIGTERM stops cleanly.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <regex>

#include "harness.hpp"

namespace quiz::test {
namespace {

// Runs quiz-server on a free port over the database; reads the port from its start-up line.
struct Process {
  pid_t pid = -1;
  unsigned short port = 0;
  FILE* err = nullptr;  // the program's standard error, open until it has stopped

  // env: variables set for the program only.
  explicit Process(const std::string& db, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid = fork();
    if (pid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      dup2(out[1], 2);
      close(out[0]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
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

QUIZ_BOTH_STORES(ProgramTest);

}  // namespace
}  // namespace quiz::test
