// Malformed requests get a 4xx, never a 5xx, a crash or a hang, and change nothing stored.
#include "harness.hpp"

namespace quiz::test {
namespace {

class BadInput : public StoreTest {
 protected:
  http::ServerLimits limits() const override { return {4096, 300, 300}; }
};

TEST_P(BadInput, EveryMalformedRequestIsRefusedAndStoredDataStays) {
  std::string uid = svc->newUid();
  ASSERT_EQ(svc->submit(321, uid, "Bleibt").status, 200);
  std::string before = svc->get("/highscore/" + uid).body;
  const std::string h = " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"unknown route", "GET /admin" + h + "\r\n", 404},
      {"wrong method", "DELETE /highscore/" + uid + h + "\r\n", 405},
      {"bad escape in path", "GET /highscore/%zz" + h + "\r\n", 400},
      {"bad escape in query", "GET /uid?quizId=%4" + h + "\r\n", 400},
      {"not HTTP", "HELLO\r\n\r\n", 400},
      {"bad content length", "POST /highscore" + h + "Content-Length: x\r\n\r\n", 400},
      {"huge body", "POST /highscore" + h + "Content-Length: 100000000\r\n\r\nvalue=", 413},
      {"huge header", "GET /healthz" + h + "X-Big: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"SQL in path", "GET /highscore/'%20OR%201=1--" + h + "\r\n", 404},
      {"SQL in group", "GET /highscore/" + uid + "?highscoreGroup=1%20OR%201=1" + h + "\r\n", 404},
      {"SQL in join", "GET /group/join/'%3BDELETE%20FROM%20scores--?uid=" + uid + h + "\r\n", 404},
      {"SQL in opt-out", "GET /group/optout/1%20OR%201=1?uid=" + uid + h + "\r\n", 404},
      {"empty form", "POST /highscore" + h + "Content-Length: 0\r\n\r\n", 400},
      {"form of junk", "POST /highscore" + h + "Content-Length: 5\r\n\r\n%%%%%", 400},
  };
  for (const auto& c : cases) {
    Reply r = raw(svc->port(), c.bytes);
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  EXPECT_EQ(svc->get("/highscore/" + uid).body, before);
}

TEST_P(BadInput, SlowClientGets408AndIdleConnectionIsClosed) {
  // A request that never completes: the headers stop half-way.
  Reply slow = raw(svc->port(), "GET /healthz HTTP/1.1\r\nHost: x\r\n");
  EXPECT_EQ(slow.status, 408);
  // A connection that sends nothing is refused as well; the service still answers afterwards.
  EXPECT_EQ(raw(svc->port(), "").status, 408);
  EXPECT_EQ(svc->get("/healthz").body, "ok");
}

QUIZ_BOTH_STORES(BadInput);

}  // namespace
}  // namespace quiz::test
