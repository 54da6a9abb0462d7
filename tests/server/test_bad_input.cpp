// Malformed requests get a 4xx, never a 5xx, a crash or a hang, and change nothing stored.
#include "harness.hpp"
#include "service/codec.hpp"

namespace quiz::test {
namespace {

class BadInput : public StoreTest {
 protected:
  // In order: a body limit of 4096 bytes, a read timeout of 300 ms and an idle timeout of 300 ms.
  // The short timeouts keep the 408 test quick.
  http::ServerLimits limits() const override { return {4096, 300, 300}; }
};

TEST_P(BadInput, EveryMalformedRequestIsRefusedAndStoredDataStays) {
  std::string uid = svc->newUid();
  ASSERT_EQ(svc->submit(321, uid, "Bleibt").status, 200);
  std::string before = svc->get("/highscore/" + uid).body;
  // Ends after a complete header line but without the blank line, so each case can add headers of
  // its own before closing the header with a further CRLF.
  const std::string h = " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
  // The SQL cases expect 404 rather than 400: their escapes are well formed, so the text is
  // decoded and then names nothing that exists. "%zz" and "%4" are no complete escapes and get
  // 400. The huge body is refused by its declared length, as only the six bytes "value=" follow
  // the header.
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
  // Comparing the whole body also catches a changed name or an added entry, not just changed
  // points.
  EXPECT_EQ(svc->get("/highscore/" + uid).body, before);
}

TEST_P(BadInput, TextThatIsNotUtf8OrHoldsNulIsRefusedWith400) {
  std::string uid = svc->newUid();
  ASSERT_EQ(svc->submit(320, uid, "Echt").status, 200);
  std::string before = svc->get("/highscore/" + uid).body;
  // Counted in the database itself, because GET /uid makes a player and a wrongly accepted quizId
  // would show up here.
  int64_t players = svc->store().pool->acquire()->query("SELECT COUNT(*) FROM players")[0].integer(0);
  // A submission whose text names the uid with a NUL after it, checksum and all correct.
  std::string nulText = std::string("500#") + uid + std::string(1, '\0') + "#Echt";
  // Text and checksum are made from the same bytes, so a wrong checksum cannot be what causes the
  // 400.
  std::string nulSubmission = "value=" + service::toHex(nulText) + "&checksum=" + service::checksum(nulText, kScoreSalt);
  const std::string h = " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
  auto post = [&](const std::string& target, const std::string& form) {
    return "POST " + target + h + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
  };
  // The byte sequences are broken in different ways: %C3 opens a two-byte character that never
  // finishes, %E2%82 is two bytes of a three-byte one, %ED%A0%80 encodes the surrogate U+D800, and
  // %C0%AF is an overlong form of "/".
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"path segment not UTF-8", "GET /highscore/%FF" + h + "\r\n"},
      {"path segment cut UTF-8", "GET /bestgames/" + uid + "%C3" + h + "\r\n"},
      {"path segment with NUL", "GET /highscore/" + uid + "%00" + h + "\r\n"},
      {"raw byte in path", "GET /ownhighscore/" + uid + "\xFF" + h + "\r\n"},
      {"query value not UTF-8", "GET /uid?quizId=testquiz%E2%82" + h + "\r\n"},
      {"query value with NUL", "GET /uid?quizId=testquiz%00" + h + "\r\n"},
      {"query name not UTF-8", "GET /uid?quizId=testquiz&%FF=1" + h + "\r\n"},
      {"surrogate in query", "GET /group/join/ABCDEF?uid=%ED%A0%80" + h + "\r\n"},
      {"form value with NUL", post("/track", "appId=testquiz%00&currentMillis=1")},
      {"form value not UTF-8", post("/track", "appId=testquiz&currentMillis=1&screen=%C0%AF")},
      {"form name with NUL", post("/track", "appId=testquiz&currentMillis=1&a%00b=1")},
      {"submission text with NUL", post("/highscore", nulSubmission)},
  };
  for (const auto& c : cases) {
    Reply r = raw(svc->port(), c.bytes);
    EXPECT_EQ(r.status, 400) << c.what;
    EXPECT_EQ(r.body, "") << c.what;
  }
  EXPECT_EQ(svc->get("/highscore/" + uid).body, before);
  EXPECT_EQ(svc->store().pool->acquire()->query("SELECT COUNT(*) FROM players")[0].integer(0), players);
  // Three of the cases post to /track, and none of them may leave an entry behind.
  EXPECT_EQ(svc->store().tracking.count(kQuiz), 0);
}

// A chunked body's trailers and chunk extensions have limits of their own, and what a connection
// holds unparsed (a size line or trailers that never end) has one as well; past them the request is
// refused, the service answers on.
TEST_P(BadInput, TrailersAndChunkExtensionsPastTheirLimitsAreRefused) {
  const std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n";
  // A field takes its name and value plus four bytes for the colon, space and CRLF. Two fields of
  // 4000 come to 2 * 4007 = 8014 bytes, within 8192; three of 3000 come to 3 * 3007 = 9021, past
  // it although each alone would fit.
  auto field = [](const std::string& name, size_t size) { return name + ": " + std::string(size, 'a') + "\r\n"; };
  // The extension is counted from its semicolon: ";n=" and 253 characters make exactly 256 bytes,
  // and 254 make 257. Trailers over the limit get 431, extensions 400. The cases that never end
  // lack their closing CRLF, so the refusal has to come while the part is still incomplete.
  struct Case {
    const char* what;
    std::string chunks;
    int status;
  } cases[] = {
      {"trailers within 8 KiB", "5\r\nhello\r\n0\r\n" + field("X-A", 4000) + field("X-B", 4000) + "\r\n", 200},
      {"extension of 256 bytes", "5;n=" + std::string(253, 'x') + "\r\nhello\r\n0\r\n\r\n", 200},
      {"trailers past 8 KiB in all", "0\r\n" + field("X-A", 3000) + field("X-B", 3000) + field("X-C", 3000) + "\r\n", 431},
      {"a trailer value of 65,534 bytes", "0\r\n" + field("X-A", 65534) + "\r\n", 431},
      {"a trailer name of 65,534 bytes", "0\r\n" + std::string(65534, 'X') + ": a\r\n\r\n", 431},
      {"trailers that never end", "0\r\n" + field("X-A", 100) + field("X-B", 200000), 431},
      {"an extension past 256 bytes", "5;n=" + std::string(254, 'x') + "\r\nhello\r\n0\r\n\r\n", 400},
      {"the last chunk's extension past 256 bytes", "0;n=" + std::string(254, 'x') + "\r\n\r\n", 400},
      {"an extension that never ends", "5\r\nhello\r\n5;n=" + std::string(200000, 'x'), 400},
  };
  for (const auto& c : cases) {
    Reply r = raw(svc->port(), head + c.chunks);
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  EXPECT_EQ(svc->get("/healthz").body, "ok");
}

// raw() keeps its socket open while it waits for the answer, so only the server's own timeout can
// end these exchanges; without one the test would hang.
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
