// Connections: the caps on open connections in all and per client address, and a stop that answers
// the requests that have begun.
#include <boost/system/system_error.hpp>
#include <chrono>
#include <thread>

#include "harness.hpp"
#include "http/connection_limiter.hpp"

namespace quiz::test {
namespace {

class Connections : public ::testing::TestWithParam<Backend> {
 protected:
  static http::ServerLimits caps(size_t total, size_t perAddress) {
    http::ServerLimits l;
    l.maxConnections = total;
    l.maxConnectionsPerAddress = perAddress;
    return l;
  }
};

// Connects and asks for /healthz; status 0 when the server closed the connection unanswered.
int healthOn(Connection& c) { return c.get("/healthz").status; }

TEST_P(Connections, AConnectionOverACapIsClosedAndTheOpenOnesAreServed) {
  struct Case {
    const char* what;
    size_t total, perAddress;
    int otherAddress;  // what a connection from 127.0.0.2 gets while 127.0.0.1 holds two
  } cases[] = {
      {"two per address", 0, 2, 200},
      {"two in all", 2, 0, 0},
  };
  for (const auto& c : cases) {
    Service svc(GetParam(), caps(c.total, c.perAddress));
    auto first = std::make_unique<Connection>(svc.port());
    Connection second(svc.port());
    EXPECT_EQ(healthOn(*first), 200) << c.what;
    EXPECT_EQ(healthOn(second), 200) << c.what;
    Connection third(svc.port());
    EXPECT_EQ(healthOn(third), 0) << c.what;
    Connection other(svc.port(), "127.0.0.2");
    EXPECT_EQ(healthOn(other), c.otherAddress) << c.what;
    // The open connections are still served; a closed one frees its place once the server has seen it go.
    EXPECT_EQ(healthOn(second), 200) << c.what;
    EXPECT_NE(second.get("/metrics").body.find("quiz_http_connections_refused_total " +
                                                std::to_string(c.otherAddress ? 1 : 2)),
              std::string::npos)
        << c.what;
    first.reset();
    int again = 0;
    for (int attempt = 0; attempt < 1000 && again != 200; ++attempt) {
      Connection next(svc.port());
      again = healthOn(next);
    }
    EXPECT_EQ(again, 200) << c.what;
  }
}

// Waits until the server has closed its listening socket, as the first step of a stop.
void waitUntilRefused(unsigned short port) {
  for (int attempt = 0; attempt < 100000; ++attempt) {
    try {
      Connection probe(port);
    } catch (const boost::system::system_error&) {
      return;
    }
  }
  ADD_FAILURE() << "the server kept accepting";
}

TEST_P(Connections, StopAnswersTheRequestThatHasBegunAndClosesIdleConnections) {
  Service svc(GetParam());
  std::string uid = svc.newUid();
  Connection idle(svc.port());
  ASSERT_EQ(healthOn(idle), 200);
  Connection writer(svc.port());
  ASSERT_EQ(healthOn(writer), 200);
  std::string form = submissionForm(870, uid, "Anna", "", 0, kScoreSalt);
  writer.send("POST /highscore HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form.substr(0, 10));
  writer.waitUntilDelivered();
  std::thread stopper([&] { svc.stop(); });
  waitUntilRefused(svc.port());
  int idleAnswer = idle.receive().status;
  writer.send(form.substr(10));
  Reply r = writer.receive();
  int afterAnswer = writer.receive().status;
  stopper.join();
  EXPECT_EQ(idleAnswer, 0);  // closed unanswered
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json()["nameUnique"], true) << r.body;
  EXPECT_EQ(afterAnswer, 0);  // and then closed
  auto rows = svc.store().pool->acquire()->query("SELECT points FROM scores");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].integer(0), 870);
}

TEST_P(Connections, StopClosesARequestStillUnfinishedAfterTheGraceTime) {
  http::ServerLimits l;
  l.readTimeoutMs = 600000;
  l.shutdownGraceMs = 200;
  Service svc(GetParam(), l);
  Connection slow(svc.port());
  ASSERT_EQ(healthOn(slow), 200);
  slow.send("GET /healthz HTTP/1.1\r\nHost:");
  slow.waitUntilDelivered();
  svc.stop();  // returns: the grace time, not the read timeout, bounds it
  EXPECT_EQ(slow.receive().status, 0);
}

// Answers that the socket cannot take at once are written on as the client reads: requests sent
// together and read only afterwards are all answered, whole and in order. A client that stops
// reading is closed once an answer has waited the read timeout, and others are served meanwhile.
TEST_P(Connections, AnswersWaitForASlowReaderUntilTheReadTimeout) {
  http::ServerLimits l;
  l.readTimeoutMs = 600;
  Service svc(GetParam(), l);
  Connection first(svc.port());
  const size_t size = first.get("/metrics").body.size();
  ASSERT_GT(size, 1000u);
  // More answers than the sockets' buffers hold on both ends.
  const size_t count = 16 * 1024 * 1024 / size + 1;
  std::string requests;
  for (size_t i = 0; i < count; ++i) requests += "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n";

  Connection late(svc.port());
  late.send(requests);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  size_t whole = 0;
  for (size_t i = 0; i < count; ++i) {
    Reply r = late.receive();
    if (r.status == 200 && r.contentType.rfind("text/plain", 0) == 0 && r.body.ends_with("\n")) ++whole;
  }
  EXPECT_EQ(whole, count);

  Connection stuck(svc.port());
  stuck.send(requests);
  EXPECT_EQ(healthOn(first), 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  size_t answered = 0;
  while (answered < count && stuck.receive().status == 200) ++answered;
  EXPECT_LT(answered, count);
  EXPECT_EQ(healthOn(first), 200);
}

// A kept-alive connection's next request must arrive within the read timeout from its first byte
// on, however long the connection may idle before it: the connection that idles meanwhile, on a
// shorter idle timeout than the read timeout runs out, is still open when the slow one gets 408.
TEST_P(Connections, ARequestThatBeginsOnAnIdleConnectionGetsTheReadTimeout) {
  http::ServerLimits l;
  l.readTimeoutMs = 200;
  l.idleTimeoutMs = 3000;
  Service svc(GetParam(), l);
  Connection idle(svc.port());
  ASSERT_EQ(healthOn(idle), 200);
  Connection slow(svc.port());
  ASSERT_EQ(healthOn(slow), 200);
  slow.send("GET /hea");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  slow.send("lthz HTTP/1.1\r\n");
  EXPECT_EQ(slow.receive().status, 408);
  EXPECT_EQ(healthOn(idle), 200);
}

// The server's own failure in a request (here Beast's, at a trailer field too large for its
// fields, let through by trailer and buffer limits set high) closes that connection with a 500; it
// is counted, and every thread of the server serves on.
TEST_P(Connections, AFailureInARequestClosesItsConnectionAndTheServerGoesOn) {
  http::ServerLimits l;
  l.trailerLimitBytes = 1 << 20;
  l.readBufferLimitBytes = 2 << 20;
  Service svc(GetParam(), l);
  const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-A: " +
                              std::string(70000, 'a') + "\r\n\r\n";
  for (int i = 0; i < 3; ++i) {  // more than the server's threads
    Connection c(svc.port());
    c.send(request);
    EXPECT_EQ(c.receive().status, 500);
    EXPECT_EQ(c.receive().status, 0);  // and closed
  }
  EXPECT_NE(svc.get("/metrics").body.find("quiz_http_failures_total 3\n"), std::string::npos);
  EXPECT_EQ(svc.get("/healthz").body, "ok");
}

TEST(ConnectionLimiter, CountsIpv6ByItsNetworkAndMappedIpv4AsIpv4) {
  auto a = [](const char* s) { return boost::asio::ip::make_address(s); };
  http::ConnectionLimiter limiter(0, 1);
  auto first = limiter.admit(a("2001:db8:1:2::1"));
  ASSERT_TRUE(first);
  EXPECT_FALSE(limiter.admit(a("2001:db8:1:2:ffff:ffff:ffff:ffff")));  // the same /64
  EXPECT_TRUE(limiter.admit(a("2001:db8:1:3::1")));
  auto v4 = limiter.admit(a("10.0.0.1"));
  ASSERT_TRUE(v4);
  EXPECT_FALSE(limiter.admit(a("::ffff:10.0.0.1")));
  EXPECT_TRUE(limiter.admit(a("10.0.0.2")));
}

QUIZ_BOTH_STORES(Connections);

}  // namespace
}  // namespace quiz::test
