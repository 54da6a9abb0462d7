/*
 * Builds the service under test inside the test process and prepares the database below it. A
 * fresh URL leads to a store, the store is seeded with quizzes, and an app over that store is
 * served on a free local port. Requests then travel through real sockets, while the app reads its
 * time from a clock the test can set. Taking it down runs the other way: the server stops, the
 * store closes, and only then is an owned database removed.
 */
#include "harness.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "service/codec.hpp"
#include "service/config.hpp"
#include "service/seed.hpp"
#include "store/pg_connection.hpp"

namespace quiz::test {

// The result becomes part of a test name, where GoogleTest accepts only letters, digits and
// underscores.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgresql";
}

std::string freshDatabase(Backend b, const std::string& name) {
  static int counter = 0;
  if (b == Backend::Sqlite) {
    // The process id keeps parallel test processes apart and the counter keeps calls within one
    // process apart, as in quiz-test-4711-2. Removing the folder clears what an earlier process
    // with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() /
               ("quiz-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    return "sqlite:" + (dir / (name + ".db")).string();
  }
  const char* file = std::getenv("QUIZ_TEST_PG_URL_FILE");
  std::ifstream in(file ? file : "");
  std::string url;
  // An unset variable, an unreadable file and an empty one all end up here. The failure alone
  // would not stop the caller, hence the exception.
  if (!(in >> url)) {
    ADD_FAILURE() << "no PostgreSQL cluster: QUIZ_TEST_PG_URL_FILE must name the URL file that "
                     "tests/server/pg-cluster start writes (ctest runs it as a fixture)";
    throw std::runtime_error("no PostgreSQL");
  }
  store::PgConnection c(url);
  // Calls that read the same URL empty the same database, so a second call wipes what the first
  // one's user still holds.
  c.script("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
  return url;
}

Service::Service(Backend b, http::ServerLimits limits, const service::Limits& guards) : now_(http::systemNow()) {
  url_ = freshDatabase(b, "server");
  start(limits, guards);
}

Service::Service(const std::string& url, int64_t now) : url_(url), ownsDatabase_(false), now_(now) { start({}, {}); }

std::unique_ptr<Service> Service::beside(const Service& other) {
  return std::unique_ptr<Service>(new Service(other.url_, other.now()));
}

std::unique_ptr<Service> Service::over(const std::string& url) {
  auto s = std::unique_ptr<Service>(new Service(url, http::systemNow()));
  s->ownsDatabase_ = true;
  return s;
}

// Also runs over a database that is already seeded, when called through beside(), so seeding has
// to cope with quizzes that exist.
void Service::start(http::ServerLimits limits, const service::Limits& guards) {
  store_ = store::openStore(url_, 4);
  auto cfg = service::loadConfig(std::nullopt, {});
  cfg.quizzes.push_back({kQuiz, 7, 10, kScoreSalt, kUidSalt});
  service::seedQuizzes(*store_, cfg);
  // The app refers to the store and reads now_ on each clock call, so setNow() takes effect on a
  // running service.
  app_ = std::make_unique<http::App>(*store_, [this] { return now_.load(); }, nullptr, guards);
  server_ = std::make_unique<http::Server>(app_->dispatcher(), "127.0.0.1", 0, limits);
  server_->start(2);
}

void dropDatabase(const std::string& url) {
  // Cuts off the 7 characters of "sqlite:" and deletes the whole parent folder, side files
  // included. Such a URL must therefore have a folder of its own.
  if (url.rfind("sqlite:", 0) == 0) std::filesystem::remove_all(std::filesystem::path(url.substr(7)).parent_path());
}

Service::~Service() {
  // Requests use the store, so the server goes first. A test may have called stop() already.
  server_->stop();
  store_.reset();
  if (ownsDatabase_) dropDatabase(url_);
}

std::string Service::newUid(const std::string& quiz) {
  Reply r = get("/uid?quizId=" + quiz);
  EXPECT_EQ(r.status, 200);
  // The body is hex of a text whose part before the first '#' is the uid; without a '#' the whole
  // text is taken.
  auto text = service::fromHex(r.body).value_or("");
  return text.substr(0, text.find('#'));
}

std::string encode(const std::string& s) {
  std::string out;
  // Unsigned, because isalnum is undefined for negative values; ö becomes %c3%b6, byte by byte.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
    else out += "%" + service::toHex(std::string(1, char(c)));
  }
  return out;
}

std::string submissionForm(int64_t points, const std::string& uid, const std::string& name, const std::string& email,
                           int64_t groupId, const std::string& salt) {
  std::string plain = std::to_string(points) + "#" + uid + "#" + name + (email.empty() ? "" : "#" + email);
  std::string form = "value=" + service::toHex(plain) + "&checksum=" + service::checksum(plain, salt);
  if (groupId) form += "&highscoreGroup=" + std::to_string(groupId);
  return form;
}

Reply Service::submit(int64_t points, const std::string& uid, const std::string& name, const std::string& email,
                      int64_t groupId, const std::string& salt) {
  return post("/highscore", submissionForm(points, uid, name, email, groupId, salt));
}

}  // namespace quiz::test
