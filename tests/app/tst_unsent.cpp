/*
 * Sends quiz results through lost answers, refusals, outages and restarts, then checks what is
 * left in the local queue and what the back end's ranking holds. Two server processes run for the
 * whole test, while each test row gets a fresh quiz with a mock clock. A row points the quiz at a
 * server, takes a player, queues or sends scores, and last reads the queue table and the player's
 * total. The servers keep their data between rows, so player names must differ from row to row
 * unless a clash is wanted.
 */
#include "BackendProcess.h"
#include "ClientFixture.h"
#include "ReplyDroppingProxy.h"
#include "TestQuiz.h"

#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"
#include "util/UIDHelper.h"
#include "util/UnsentScoreSender.h"
#include "util/UnsentScores.h"
#include "views/HomeView.h"
#include "views/ViewRegistration.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Milliseconds in a day, 86400000. The 64-bit type matters for the products below: 29 * DAY is
// 2505600000, too large for a 32-bit int.
constexpr qint64 DAY = 24 * 60 * 60 * 1000;
// What the home screen's start-up needs beside the service addresses: no content update, no advertising.
const QByteArray START_UP = "deepLinkUri=unsenttest\ntrackingMethod=none\ndisplayAd=false\n"
                            "checkurl=http://127.0.0.1:1/version\ntimestamp=1796083200000\n";
const QString DOWN = QStringLiteral("http://127.0.0.1:1");
} // namespace

// Scores that did not get through: the submission key that makes a resend count once, the queue in the
// local database, and its sending at a later start, against the real back end.
class TestUnsent : public QObject
{
    Q_OBJECT
private:
    // Repeats without a key and the pace between games are switched off, so that a game sent twice
    // without its key would be counted twice.
    QTemporaryDir serverDir;
    std::unique_ptr<BackendProcess> backend;
    // One game per uid and day: every later one is answered 429.
    QTemporaryDir strictDir;
    std::unique_ptr<BackendProcess> strict;
    std::unique_ptr<TestQuiz> quiz;

    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    QString newPlayer() { return ::newPlayer(*quiz); }
    // The player's total in the public ranking; -1 when the player has no row.
    int totalOf(const QString &uid)
    {
        // The callback fills this local, so settle() has to finish the request before the list is
        // read. QFAIL leaves just the lambda: after a failed request this method runs on and
        // returns -1.
        QVariant rows;
        HighscoreHelper helper(quiz->model(), quiz->loader());
        helper.loadHighscore(uid, [&](const QVariant &list) { rows = list; }, [] { QFAIL("ranking failed"); });
        settle(*quiz, helper);
        for (const HighscoreEntry &entry : HighscoreEntry::fromList(rows))
            if (entry.self)
                return entry.points;
        return -1;
    }
    void queue(const QString &key, int points, const QString &name, const QString &email = {},
               const std::optional<HighscoreGroupRecord> &group = std::nullopt)
    {
        // Set by a callback, so it can be read only after waitForIdle(). A failed QVERIFY leaves
        // this helper, not the test that called it.
        bool stored = false;
        UnsentScores(quiz->loader()).queueUnsent(key, points, name, email, group, [&](bool ok) { stored = ok; });
        quiz->loader().dbConnection()->waitForIdle();
        QVERIFY(stored);
    }
    QStringList queuedKeys()
    {
        // Reads the table itself and not through UnsentScores, so the tests see the rows as
        // stored. The id orders scores queued at the same clock time.
        QStringList keys;
        quiz->loader().dbConnection()->execute("SELECT submission_key FROM unsent_score ORDER BY queued_at, id", {},
                                               [&](const SqlConnection::Result &result) {
                                                   for (const SqlConnection::Row &row : result.rows)
                                                       keys << row.value("submission_key").toString();
                                               });
        quiz->loader().dbConnection()->waitForIdle();
        return keys;
    }
    // Sends the queue once and returns the number saved.
    int sendQueue()
    {
        // -2 means that no callback came, because 0 is a valid result. After 20 seconds the wait
        // gives up and -2 goes back, which fails the caller's comparison.
        int saved = -2;
        UnsentScoreSender sender(quiz->model(), quiz->loader());
        sender.sendAll([&](int count) { saved = count; });
        if (!QTest::qWaitFor([&] { return saved != -2; }, 20000))
            qWarning("the queue was not sent through");
        quiz->loader().dbConnection()->waitForIdle();
        return saved;
    }
    // A start of the app on a fresh navigator, run until the home screen's settings step has ended.
    std::unique_ptr<ViewNavigator> startApp()
    {
        // Views are registered before the push, which asks for one by name. The wait covers the
        // settings step and not the sending of the queue, so a caller interested in the queue
        // keeps the navigator and polls.
        auto navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        navigator->pushView(QStringLiteral("HomeView"));
        auto *home = qobject_cast<HomeView *>(navigator->activeView());
        home->creationComplete();
        if (!QTest::qWaitFor([home] { return home->isLoadSettingsDone(); }, 20000))
            qWarning("the start-up did not reach its settings step");
        return navigator;
    }

private slots:
    void initTestCase()
    {
        backend = std::make_unique<BackendProcess>(serverDir.path(), QStringList{"QUIZ_REPEAT_WINDOW_MINUTES=0", "QUIZ_SECONDS_BETWEEN_GAMES=0"});
        strict = std::make_unique<BackendProcess>(strictDir.path(), QStringList{"QUIZ_GAMES_PER_DAY=1", "QUIZ_SECONDS_BETWEEN_GAMES=0"});
        // A failure in initTestCase() makes QTest skip the test functions, so none runs against a
        // server without a port.
        QVERIFY(backend->port() != 0);
        QVERIFY(strict->port() != 0);
    }
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }
    void cleanupTestCase()
    {
        // Ends the processes while their directories still exist; QTemporaryDir removes those when
        // the test object is destroyed.
        backend.reset();
        strict.reset();
    }

    void eachGameHasItsOwnKey()
    {
        quiz->writeProperties("numberOfQuestions=15\n");
        ModelLocator &model = quiz->model();
        // The key must stay the same until the next resetGame(), or a resend would carry another
        // key than the lost attempt.
        model.resetGame();
        const QString first = model.submissionKey();
        QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(first).hasMatch(), qPrintable(first));
        QCOMPARE(model.submissionKey(), first);
        model.resetGame();
        const QString second = model.submissionKey();
        QVERIFY(second != first);
        QCOMPARE(model.submissionKey(), second);
    }

    void aLostAnswerIsResentUnderItsKeyAndCountsOnce_data()
    {
        QTest::addColumn<bool>("fromTheQueue");
        QTest::addColumn<QString>("name");
        QTest::newRow("sent again from the name entry") << false << "Verloren Nochmal";
        QTest::newRow("sent from the queue at the next start") << true << "Verloren Warteschlange";
    }
    void aLostAnswerIsResentUnderItsKeyAndCountsOnce()
    {
        QFETCH(bool, fromTheQueue);
        QFETCH(QString, name);
        ReplyDroppingProxy proxy(backend->port());
        startQuizAgainst(*quiz, proxy.base());
        // Done before the proxy starts dropping, as this request needs its answer.
        const QString uid = newPlayer();
        // Read once and passed to both attempts: by this value the back end knows the second as a
        // repeat.
        const QString key = quiz->model().submissionKey();

        // From here the reply is cut, so the client reports an error for a game that the back end
        // may already have counted.
        proxy.setDropping(true);
        int errors = 0;
        {
            HighscoreHelper first(quiz->model(), quiz->loader());
            first.saveHighscore(870, uid, name, [](const QVariant &) { QFAIL("the answer was cut"); }, [&] { ++errors; }, {}, {}, key);
            settle(*quiz, first);
        }
        QCOMPARE(errors, 1);
        QVERIFY(proxy.dropped() >= 1);
        proxy.setDropping(false);

        if (fromTheQueue) {
            queue(key, 870, name);
            QCOMPARE(sendQueue(), 1);
            QCOMPARE(queuedKeys(), QStringList());
        } else {
            int saved = 0;
            HighscoreHelper again(quiz->model(), quiz->loader());
            again.saveHighscore(870, uid, name, [&](const QVariant &) { ++saved; }, [] { QFAIL("the resend failed"); }, {}, {}, key);
            settle(*quiz, again);
            QCOMPARE(saved, 1);
        }
        // 870 and not 1740: the game was submitted twice but counted once.
        QCOMPARE(totalOf(uid), 870);
    }

    // A second score of 420 is queued behind each of these. Saved: both arrive, 2 saved, total 870
    // + 420 = 1290, for the competition row too. Dropped: the first leaves the queue with a
    // warning and the second is still sent, 1 saved, total 420. Kept: 0 saved and both rows stay.
    void eachQueuedScoreIsSavedDroppedOrKept_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("logged"); // the one line of a dropped score
        QTest::addColumn<bool>("kept");      // the score and the ones after it wait for a later start
        QTest::addColumn<QString>("email");  // for a competition group; none: the public ranking
        QTest::newRow("saved") << "up" << "Gespeichert" << 870 << "" << false << "";
        QTest::newRow("saved in a competition") << "up" << "Gewinnerin" << 870 << "" << false << "gewinnerin@example.org";
        QTest::newRow("name of another player") << "up" << "Schon Vergeben" << 870 << "unsent score dropped: the name is taken" << false << "";
        QTest::newRow("address refused") << "up" << "Adresse Falsch" << 870 << "unsent score dropped: the address is refused" << false
                                         << "falsch@web.d";
        QTest::newRow("refused: points of no multiple of 10") << "up" << "Krumm" << 875 << "unsent score dropped: refused with HTTP status 400"
                                                              << false << "";
        QTest::newRow("too many games: 429") << "strict" << "Zu Viele" << 870 << "" << true << "";
        QTest::newRow("back end down") << "down" << "Offline" << 870 << "" << true << "";
    }
    void eachQueuedScoreIsSavedDroppedOrKept()
    {
        QFETCH(QString, server);
        QFETCH(QString, name);
        QFETCH(int, points);
        QFETCH(QString, logged);
        QFETCH(bool, kept);
        QFETCH(QString, email);
        startQuizAgainst(*quiz, server == "up" ? backend->base() : server == "strict" ? strict->base() : DOWN);
        std::optional<HighscoreGroupRecord> competition;
        if (!email.isEmpty()) {
            const QByteArray added = backend->admin({"group", "add", "allgemeinwissen", QStringLiteral("Gewinnspiel ") + QTest::currentDataTag()});
            // The id is the fourth word of the command's output. toInt() gives 0 when that is no
            // number, which the check below catches.
            const QString id = QString::fromUtf8(added).section(' ', 3, 3);
            backend->admin({"group", "release", id});
            competition = HighscoreGroupRecord();
            competition->id = id.toInt();
            QVERIFY(competition->id > 0);
        }
        if (server == "down") {
            quiz->model().setUid("0123456789abcdef0123456789abcdef");
        } else {
            if (name == "Schon Vergeben") {
                // The first player takes the name with a game of 100 points. The newPlayer() call
                // after this block puts another uid in the model, so the queued name belongs to
                // somebody else.
                newPlayer();
                HighscoreHelper other(quiz->model(), quiz->loader());
                other.saveHighscore(100, quiz->model().uid(), name, {}, [] { QFAIL("the other player's game failed"); });
                settle(*quiz, other);
            }
            newPlayer();
            if (server == "strict") { // the day's one game
                HighscoreHelper today(quiz->model(), quiz->loader());
                today.saveHighscore(500, quiz->model().uid(), name, {}, [] { QFAIL("the day's game failed"); });
                settle(*quiz, today);
            }
        }
        queue("key-first", points, name, email, competition);
        // Gives the second score a later queuing time, so the order of the two does not rest on
        // the id.
        quiz->platform().clock().advance(1000);
        queue("key-second", 420, name + " Zwei");

        // ignoreMessage() also fails the test when the message does not come, so the log line is
        // checked as well. It has to be set before the sending.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
        const int saved = sendQueue();
        QCOMPARE(queuedKeys(), kept ? (QStringList{"key-first", "key-second"}) : QStringList());
        QCOMPARE(saved, kept ? 0 : logged.isEmpty() ? 2 : 1);
        if (server == "up")
            QCOMPARE(totalOf(quiz->model().uid()), logged.isEmpty() ? 870 + 420 : 420);
    }

    // The limit is inclusive: a score exactly 7 days old is sent, one millisecond older it is not.
    // 29 days under a setting of 30 shows that the setting can exceed the default, and 3 days
    // under 1.5 that a fraction is replaced by 7 and not rounded to 1 or 2.
    void aQueuedScoreIsKeptForTheConfiguredDays_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("sent");
        QTest::newRow("7 days by default") << QByteArray() << 7 * DAY << true;
        QTest::newRow("7 days and 1 ms by default") << QByteArray() << 7 * DAY + 1 << false;
        QTest::newRow("2 days set") << QByteArray("unsentScoreDays=2\n") << 2 * DAY << true;
        QTest::newRow("2 days and 1 ms, 2 set") << QByteArray("unsentScoreDays=2\n") << 2 * DAY + 1 << false;
        QTest::newRow("30 days set") << QByteArray("unsentScoreDays=30\n") << 29 * DAY << true;
        QTest::newRow("0 set: 7") << QByteArray("unsentScoreDays=0\n") << 7 * DAY + 1 << false;
        QTest::newRow("1.5 set: 7") << QByteArray("unsentScoreDays=1.5\n") << 3 * DAY << true;
    }
    void aQueuedScoreIsKeptForTheConfiguredDays()
    {
        QFETCH(QByteArray, setting);
        QFETCH(qint64, age);
        QFETCH(bool, sent);
        startQuizAgainst(*quiz, backend->base(), setting);
        const QString uid = newPlayer();
        // Static, so it counts on over the rows: the shared back end would refuse a name already
        // taken by an earlier row's player.
        static int round = 0;
        queue(quiz->model().submissionKey(), 640, QStringLiteral("Geduldig %1").arg(++round));
        quiz->platform().clock().setMockTime(TestQuiz::START_TIME + age);

        QCOMPARE(sendQueue(), sent ? 1 : 0);
        // Empty in both cases, since a score past its limit is removed and not merely passed over.
        // Its player then has no ranking row, hence -1.
        QCOMPARE(queuedKeys(), QStringList());
        QCOMPARE(totalOf(uid), sent ? 640 : -1);
    }

    void aQueuedKeyIsQueuedOnceAndRemovedBySuccess()
    {
        startQuizAgainst(*quiz, DOWN);
        queue("key-a", 300, "Anna");
        quiz->platform().clock().advance(5000);
        queue("key-b", 200, "Bert");
        // The repeated key updates its row: the new name is stored, but the queuing time stays 0
        // and so does the place before key-b.
        queue("key-a", 300, "Anna2");
        QCOMPARE(queuedKeys(), (QStringList{"key-a", "key-b"}));
        QStringList names;
        UnsentScores(quiz->loader()).loadQueued([&](const QList<UnsentScore> &scores) {
            for (const UnsentScore &score : scores)
                names << QStringLiteral("%1 %2 %3").arg(score.name).arg(score.points).arg(score.queuedAt - TestQuiz::START_TIME);
        });
        quiz->loader().dbConnection()->waitForIdle();
        QCOMPARE(names, (QStringList{"Anna2 300 0", "Bert 200 5000"}));

        UnsentScores(quiz->loader()).removeQueued("key-a");
        // The removal is not awaited by itself; queuedKeys() queries the same connection
        // afterwards and waits until it is idle.
        QCOMPARE(queuedKeys(), QStringList{"key-b"});
    }

    void aStartThatReachesTheBackEndSendsTheQueueOnce()
    {
        // A start without the back end: no uid, the score of the game is queued when the player leaves.
        quiz->installShippedDatabase();
        quiz->writeProperties(BackendProcess::properties(DOWN, START_UP));
        {
            // The braces end the navigator's life before restart(), as closing the app would.
            auto navigator = startApp();
            QCOMPARE(quiz->model().uid(), QString());
            queue(quiz->model().submissionKey(), 870, "Wartende");
        }
        // The next start reaches it: uid first, then the queue.
        quiz->writeProperties(BackendProcess::properties(backend->base(), START_UP));
        quiz->restart();
        {
            auto navigator = startApp();
            QVERIFY(!quiz->model().uid().isEmpty());
            // startApp() returns while the queue may still be on its way, hence polling instead of
            // a single comparison.
            QTRY_COMPARE_WITH_TIMEOUT(queuedKeys(), QStringList(), 20000);
            QCOMPARE(totalOf(quiz->model().uid()), 870);
        }
        quiz->restart();
        {
            // A third start finds nothing to send, and the total stays 870 instead of growing to
            // 1740.
            auto navigator = startApp();
            QCOMPARE(queuedKeys(), QStringList());
            QCOMPARE(totalOf(quiz->model().uid()), 870);
        }
    }
};

QTEST_MAIN(TestUnsent)
#include "tst_unsent.moc"
