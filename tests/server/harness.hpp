#pragma once
// A real service on 127.0.0.1 with an ephemeral port, over a fresh SQLite file or a freshly
// emptied PostgreSQL database, and a small HTTP client for it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "http/app.hpp"
#include "http/server.hpp"
#include "service/config.hpp"
#include "store/store.hpp"

namespace quiz::test {

enum class Backend { Sqlite, Postgresql };

// The test quiz every fixture creates beside the configured sample quiz: games of 10 questions.
constexpr const char* kQuiz = "testquiz";
constexpr const char* kScoreSalt = "Test0Score1";
constexpr const char* kUidSalt = "Prüf-Salz!für:uids?";
constexpr int64_t kMaxPoints = 10500 + 3 * 10000;

struct Reply {
  int status = 0;
  std::string contentType;
  std::string body;
  nlohmann::json json() const { return nlohmann::json::parse(body); }
};

// Sends one request on a new connection and reads the answer. raw() sends bytes as they are and
// returns what the server answered (status 0 when it closed without an answer).
// headers: extra header lines, each "Name: value".
Reply request(unsigned short port, const std::string& method, const std::string& target, const std::string& body = {},
              const std::vector<std::string>& headers = {});
Reply raw(unsigned short port, const std::string& bytes);

// A connection that stays open across requests, from a chosen local address of 127.0.0.0/8.
// Throws boost::system::system_error when it cannot connect.
class Connection {
 public:
  explicit Connection(unsigned short port, const std::string& from = "127.0.0.1");
  ~Connection();
  void send(const std::string& bytes);
  // Returns once the server's side holds every byte sent (nothing left unacknowledged).
  void waitUntilDelivered();
  // Reads one answer; status 0 when the server closed the connection without one.
  Reply receive();
  // A keep-alive GET and its answer.
  Reply get(const std::string& target);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A database URL for a fresh, empty database of the backend. Fails the test when the PostgreSQL
// cluster of the test fixture is not there.
std::string freshDatabase(Backend b, const std::string& name);
// Removes what freshDatabase made on disk (the SQLite folder); PostgreSQL is emptied on next use.
void dropDatabase(const std::string& url);

class Service {
 public:
  // guards: the limits against abuse; by default all off, so tests may play as fast as they like.
  explicit Service(Backend b, http::ServerLimits limits = {}, const service::Limits& guards = {});
  // A second service over the database of other, as a second process would run: its own store,
  // connections and cache, and its own clock starting at other's time.
  static std::unique_ptr<Service> beside(const Service& other);
  // A service over a database made beforehand (by freshDatabase), which it drops at the end.
  static std::unique_ptr<Service> over(const std::string& url);
  ~Service();
  unsigned short port() const { return server_->port(); }
  store::Store& store() { return *store_; }
  const std::string& dbUrl() const { return url_; }
  void setNow(int64_t ms) { now_ = ms; }
  // Stops the server as SIGTERM does (returns when it has); the destructor then only cleans up.
  void stop() { server_->stop(); }
  int64_t now() const { return now_; }

  Reply get(const std::string& target) { return request(port(), "GET", target); }
  Reply post(const std::string& target, const std::string& form) { return request(port(), "POST", target, form); }

  // A new player of the quiz, through GET /uid.
  std::string newUid(const std::string& quiz = kQuiz);
  // Submits a score the way the app does; groupId 0 sends no group.
  Reply submit(int64_t points, const std::string& uid, const std::string& name, const std::string& email = "",
               int64_t groupId = 0, const std::string& salt = kScoreSalt);

 private:
  Service(const std::string& url, int64_t now);
  void start(http::ServerLimits limits, const service::Limits& guards);

  std::string url_;
  bool ownsDatabase_ = true;
  std::unique_ptr<store::Store> store_;
  std::atomic<int64_t> now_;
  std::unique_ptr<http::App> app_;
  std::unique_ptr<http::Server> server_;
};

// The form body of a submission, as the app builds it.
std::string submissionForm(int64_t points, const std::string& uid, const std::string& name, const std::string& email,
                           int64_t groupId, const std::string& salt);
// Percent-encodes a query value or path segment.
std::string encode(const std::string& s);

// Base of the tests that run against both stores.
class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { svc = std::make_unique<Service>(GetParam(), limits(), guards()); }
  virtual http::ServerLimits limits() const { return {}; }
  virtual service::Limits guards() const { return {}; }
  std::unique_ptr<Service> svc;
};

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

}  // namespace quiz::test

// Runs every TEST_P of the suite against SQLite and PostgreSQL (test names end in /Sqlite or /Postgresql).
#define QUIZ_BOTH_STORES(suite)                                                                              \
  INSTANTIATE_TEST_SUITE_P(Stores, suite,                                                                   \
                           ::testing::Values(::quiz::test::Backend::Sqlite, ::quiz::test::Backend::Postgresql), \
                           ::quiz::test::backendName)
