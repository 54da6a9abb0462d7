/*
 * Runs HttpClient against a local FixedAnswerServer, or against a closed port, and counts how
 * often its success and failure functions run. init gives each test a fresh TestQuiz, whose
 * platform supplies the clock and, in all tests but the last, the network manager. Timeouts are
 * reached by moving that clock with advance, while network traffic takes real time and is awaited
 * with the QTRY macros. So a test first waits until the server has the request and then moves the
 * clock.
 */
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "platform/HttpClient.h"
#include "platform/Platform.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

// What one request ended in.
struct Outcome {
    int successes = 0;
    int failures = 0;
    QByteArray body;
    // Also true when a function has run twice, so the tests compare the exact counts after waiting
    // for this.
    bool done() const { return successes + failures > 0; }
};

class TestHttp : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;

    // Both functions write into outcome by reference, so it has to outlive the open request. The
    // failure text is dropped; the tests look at the counts and at lastStatus instead.
    static void get(HttpClient &client, const QString &url, Outcome &outcome)
    {
        client.get(QUrl(url), [&](const QByteArray &body) { ++outcome.successes; outcome.body = body; },
                   [&](const QString &) { ++outcome.failures; });
    }

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    void answersEndInExactlyOneFunction_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("announceLength");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("lastStatus"); // 0: the client cut the answer short
        const qint64 standard = HttpClient::DEFAULT_MAX_BODY_BYTES;
        // 20,000,000 bytes have to lie above DEFAULT_MAX_BODY_BYTES, or the two rows that expect a
        // failure at the standard limit lose their meaning.
        const QByteArray twentyMegabytes(20 * 1000 * 1000, 'x');
        QTest::newRow("text") << 200 << QByteArray("hallo") << true << standard << true << 200;
        QTest::newRow("empty body") << 200 << QByteArray() << true << standard << true << 200;
        QTest::newRow("not found") << 404 << QByteArray() << true << standard << false << 404;
        QTest::newRow("server error with body") << 503 << QByteArray("kaputt") << true << standard << false << 503;
        // With the length announced, the header alone shows that the body is too large; in the
        // next row the excess shows in the bytes received.
        QTest::newRow("20 MB announced") << 200 << twentyMegabytes << true << standard << false << 0;
        QTest::newRow("20 MB unannounced") << 200 << twentyMegabytes << false << standard << false << 0;
        // The limit is inclusive: 1000 bytes pass at a limit of 1000 and 1001 do not. No length is
        // announced, so the received bytes decide.
        QTest::newRow("at the limit") << 200 << QByteArray(1000, 'y') << false << qint64(1000) << true << 200;
        QTest::newRow("one byte over") << 200 << QByteArray(1001, 'y') << false << qint64(1000) << false << 0;
    }
    void answersEndInExactlyOneFunction()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, announceLength);
        QFETCH(qint64, limit);
        QFETCH(bool, succeeds);
        QFETCH(int, lastStatus);
        // The third value is false for an answer that is sent; the tests that need a server which
        // takes the request and stays silent pass true.
        FixedAnswerServer server({{body, status, false, announceLength}});
        HttpClient client(quiz->platform().network(), quiz->platform().clock());
        client.setMaxBodyBytes(limit);
        Outcome outcome;
        get(client, server.base() + "/x", outcome);
        // The rows with 20 MB get more time than the five seconds QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 20000);
        QTRY_COMPARE(server.closedConnections(), 1); // a second call could only come before this
        QCOMPARE(outcome.successes, succeeds ? 1 : 0);
        QCOMPARE(outcome.failures, succeeds ? 0 : 1);
        if (succeeds)
            QCOMPARE(outcome.body, body);
        QVERIFY(!client.isRunning());
        // An answer cut short reports 0 although the server sent 200, while a refused 404 or 503
        // keeps its status.
        QCOMPARE(client.lastStatus(), lastStatus);
    }

    void formFieldsArriveIntactAndInOrder()
    {
        FixedAnswerServer server;
        HttpClient client(quiz->platform().network(), quiz->platform().clock());
        Outcome outcome;
        // The first value holds characters with a meaning of their own in a form body and one
        // outside ASCII; the last field is empty and must still be sent with its name.
        const HttpClient::FormFields fields{{"value", "a+b&c=d #ä"}, {"checksum", "100%"}, {"leer", ""}};
        client.postForm(QUrl(server.base() + "/form"), fields, [&](const QByteArray &) { ++outcome.successes; },
                        [&](const QString &) { ++outcome.failures; });
        QTRY_VERIFY(outcome.done());
        // Ends the test before requests()[0] is read from an empty list.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].method, "POST");
        const QByteArray sent = server.requests()[0].body;
        // The plus becomes %2B and the space %20, so the two stay distinct; ä is sent as its two
        // UTF-8 bytes, C3 A4.
        QCOMPARE(sent, "value=a%2Bb%26c%3Dd%20%23%C3%A4&checksum=100%25&leer=");
        QCOMPARE(HttpClient::formBody(fields), sent);
    }

    void aSilentServerEndsInFailureAfterTheTimeout()
    {
        FixedAnswerServer server({{QByteArray(), 200, true}});
        HttpClient client(quiz->platform().network(), quiz->platform().clock());
        client.setTimeout(5000);
        Outcome outcome;
        get(client, server.base() + "/still", outcome);
        // The clock stands still until the request has arrived, so the silence measured below is
        // the server's.
        QTRY_COMPARE(server.requests().size(), 1);
        quiz->platform().clock().advance(4999);
        QVERIFY(!outcome.done());
        // The 5000th millisecond ends the request. The failure function has run by the time
        // advance returns, as nothing below waits for it.
        quiz->platform().clock().advance(1);
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(outcome.successes, 0);
        QCOMPARE(client.lastStatus(), 0);
    }

    void aRefusedConnectionEndsInFailure()
    {
        QTcpServer closed;
        // Port 0 lets the system pick a free port; once closed, that number leads to a port
        // without a listener.
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        HttpClient client(quiz->platform().network(), quiz->platform().clock());
        Outcome outcome;
        get(client, QStringLiteral("http://127.0.0.1:%1/").arg(port), outcome);
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(client.lastStatus(), 0);
    }

    void progressCountsTheBodyAndItsAnnouncedSize_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::newRow("announced") << true;
        QTest::newRow("unannounced") << false;
    }
    void progressCountsTheBodyAndItsAnnouncedSize()
    {
        QFETCH(bool, announceLength);
        const QByteArray body(300 * 1000, 'p');
        FixedAnswerServer server({{body, 200, false, announceLength}});
        HttpClient client(quiz->platform().network(), quiz->platform().clock());
        qint64 lastReceived = 0;
        qint64 lastTotal = 0;
        // A failed QVERIFY in here leaves just the lambda; the test function runs on, but the test
        // is marked as failed.
        connect(&client, &HttpClient::progress, this, [&](qint64 received, qint64 total) {
            QVERIFY(received >= lastReceived);
            lastReceived = received;
            lastTotal = total;
        });
        Outcome outcome;
        get(client, server.base() + "/big", outcome);
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.body.size(), body.size());
        QCOMPARE(lastReceived, body.size());
        // Without an announced length the total is -1, as in Qt's own download progress.
        QCOMPARE(lastTotal, announceLength ? body.size() : -1);
    }

    void aDestroyedClientCallsNothing()
    {
        FixedAnswerServer server({{QByteArray("spät"), 200, true}});
        // Declared outside the block, so that it is still there to be checked after the client has
        // gone.
        Outcome outcome;
        {
            HttpClient client(quiz->platform().network(), quiz->platform().clock());
            get(client, server.base() + "/gone", outcome);
            QTRY_COMPARE(server.requests().size(), 1);
        }
        QTRY_COMPARE(server.closedConnections(), 1); // the destroyed client has given up its connection
        // Moves past the whole default timeout, so a timer left behind by the client would fire
        // here; the next line delivers calls that were merely queued.
        quiz->platform().clock().advance(HttpClient::DEFAULT_TIMEOUT_MS);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!outcome.done());
    }

    // The network manager going takes the open request with it: neither function runs, not even when
    // the 20000 ms of silence have passed.
    void aRequestDroppedWithTheNetworkManagerCallsNothing()
    {
        FixedAnswerServer server({{QByteArray(), 200, true}});
        // A manager of the test's own, on the heap, so that it can go while the client lives on.
        auto *network = new QNetworkAccessManager;
        HttpClient client(*network, quiz->platform().clock());
        Outcome dropped;
        get(client, server.base() + "/silent", dropped);
        QTRY_COMPARE(server.requests().size(), 1);
        delete network;
        // Checked without running the event loop first: the client must know at once that its
        // request is gone.
        QVERIFY(!client.isRunning());
        quiz->platform().clock().advance(20000);
        QVERIFY(!dropped.done());
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
