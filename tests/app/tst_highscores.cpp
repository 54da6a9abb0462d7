/*
 * Checks HighscoreHelper against a local server with fixed answers: which callback an answer
 * reaches and how often, which address and form body a request has, and what ends up in the model.
 * Each case starts from a fresh TestQuiz, which startQuizAgainst connects to the server before a
 * helper is built on its model and loader. Heard supplies the callbacks and records the calls, so
 * a case typically sends one request, lets it settle and then compares the counters. With online
 * ranking off the rows come from the local SQL table instead, and the server must stay untouched.
 */
#include "ClientFixture.h"
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"
#include "util/ServiceSalts.h"

#include <QCryptographicHash>
#include <QQmlEngine>
#include <QTest>

namespace {
// What the caller of one request heard.
struct Heard {
    // Kept as a list and not as a flag, so that a second handler called for the same answer makes
    // the comparison fail.
    QStringList handlers;
    int successes = 0;
    int errors = 0;
    // The start value is a valid variant on purpose: an answer without a list arrives as an
    // invalid one, and the two must not be mistaken for each other.
    QVariant list = QVariant(QStringLiteral("nothing yet"));

    // The returned function holds a pointer to this object, so a Heard must stay alive and in its
    // place until the last callback of the request has run.
    HighscoreHelper::ListFunction success()
    {
        return [this](const QVariant &rows) {
            ++successes;
            list = rows;
        };
    }
    // The error function gets no reason, so a case can check only that it ran and how often.
    HighscoreHelper::ErrorFunction error()
    {
        return [this] { ++errors; };
    }
    // Cases that skip this leave the three handlers unset and so test the other path, on which the
    // same answers go to the success function.
    void watch(HighscoreHelper &helper)
    {
        helper.uniqueNameHandler = [this] { handlers << "name"; };
        helper.inxmailErrorHandler = [this] { handlers << "inxmailError"; };
        helper.inxmailSuccessHandler = [this] { handlers << "inxmailSuccess"; };
    }
};

// One bare JSON object without the array around it, so that cases can join as many copies as they
// need with commas.
const QByteArray ROW = R"({"index": 3, "name": "Anna", "playdate": "01.01.2026", "points": 870, "self": true})";
} // namespace

class TestHighscores : public QObject
{
    Q_OBJECT
private:
    // Replaced around every data row by init and cleanup, so that neither the model nor the mock
    // clock carries anything over to the next row.
    std::unique_ptr<TestQuiz> quiz;

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    // Each row is one answer to the same submission. The successes column counts the calls up to
    // the end of settle, before the mock clock is moved, and a rows value of -1 stands for an
    // invalid variant instead of a list.
    void submissionAnswersAreRouted_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withHandlers");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("successes"); // at once
        QTest::addColumn<int>("rows");      // -1: no list
        QTest::newRow("saved") << "{\"nameUnique\": true, \"highscoreWrapperList\": [" + ROW + "]}" << true << "" << 1 << 1;
        // With handlers set, a missing nameUnique is treated like a name that is taken: the
        // success function stays silent, yet the one row must still reach the model.
        QTest::newRow("nameUnique missing") << "{\"highscoreWrapperList\": [" + ROW + "]}" << true << "name" << 0 << 1;
        // The name decides before the address does: although inxmailStatus is true, only the name
        // handler may run.
        QTest::newRow("name taken, address accepted")
            << QByteArray(R"({"nameUnique": false, "inxmailStatus": true})") << true << "name" << 0 << -1;
        QTest::newRow("address refused") << QByteArray(R"({"nameUnique": true, "inxmailStatus": false})") << true << "inxmailError" << 0 << -1;
        // The success function does run for this answer, but later; the 0 holds only until the
        // clock is advanced in the test.
        QTest::newRow("address accepted") << "{\"nameUnique\": true, \"inxmailStatus\": true, \"highscoreWrapperList\": [" + ROW + "]}"
                                          << true << "inxmailSuccess" << 0 << 1;
        // The same missing nameUnique as above, but with no handler to tell, so success is called
        // at once with both rows.
        QTest::newRow("ranking: no handlers") << "{\"highscoreWrapperList\": [" + ROW + "," + ROW + "]}" << false << "" << 1 << 2;
        QTest::newRow("ranking: refused address, no handlers") << QByteArray(R"({"inxmailStatus": false})") << false << "" << 1 << -1;
        // The empty object becomes an entry with default fields while the number 5 is dropped, so
        // two array elements give one row.
        QTest::newRow("rows without fields and a number") << QByteArray(R"({"nameUnique": true, "highscoreWrapperList": [{}, 5]})") << true << "" << 1 << 1;
        // A list of the wrong type does not make the submission fail; it only means that there is
        // no list.
        QTest::newRow("list not an array") << QByteArray(R"({"nameUnique": true, "highscoreWrapperList": "viele"})") << true << "" << 1 << -1;
        // An empty body counts as a success without a list. The model check at the end of the test
        // leaves this row out, as there is no parsed answer to store.
        QTest::newRow("empty body") << QByteArray() << true << "" << 1 << -1;
    }
    void submissionAnswersAreRouted()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, withHandlers);
        QFETCH(QString, handler);
        QFETCH(int, successes);
        QFETCH(int, rows);
        FixedAnswerServer server({{body}});
        startQuizAgainst(*quiz, server.base());
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        if (withHandlers)
            heard.watch(helper);
        helper.saveHighscore(870, "u1", "Anna", heard.success(), heard.error(), "anna@example.org");
        // The answer comes in after saveHighscore has returned, so the counters mean nothing
        // before this call.
        settle(*quiz, helper);
        QCOMPARE(heard.handlers, handler.isEmpty() ? QStringList() : QStringList{handler});
        QCOMPARE(heard.successes, successes);
        // Even a refused address or an empty body is an answer and not an error, so this holds for
        // every row.
        QCOMPARE(heard.errors, 0);
        if (handler == "inxmailSuccess") {
            // Pins the delay from both sides: after 1999 ms the success function must still be
            // silent, and one more millisecond, 2000 in all, must run it exactly once.
            quiz->platform().clock().advance(1999);
            QCOMPARE(heard.successes, 0);
            quiz->platform().clock().advance(1);
            QCOMPARE(heard.successes, 1);
        }
        // By now this also covers "address accepted": its column says 0, but the delayed call has
        // just delivered the list.
        if (heard.successes)
            QCOMPARE(rows < 0 ? -1 : int(HighscoreEntry::fromList(heard.list).size()), rows);
        if (!body.isEmpty()) { // every parsed answer's rows go to the model, whoever hears of them
            const QVariant stored = quiz->model().highscores();
            QCOMPARE(stored.isValid() ? int(HighscoreEntry::fromList(stored).size()) : -1, rows);
        }
    }

    void rowsCarryTheirFields()
    {
        FixedAnswerServer server({{"{\"highscoreWrapperList\": [" + ROW + "]}"}});
        startQuizAgainst(*quiz, server.base());
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        helper.loadHighscore("u1", heard.success(), heard.error());
        settle(*quiz, helper);
        const QList<HighscoreEntry> entries = HighscoreEntry::fromList(heard.list);
        QCOMPARE(entries.size(), 1);
        // The fields stand in the order index, name, playdate, points, self. ROW has no key for
        // the sixth one, which must stay 0.
        QCOMPARE(entries[0], (HighscoreEntry{3, "Anna", "01.01.2026", 870, true, 0}));
        // An item also has to convert to a map with the field names as keys, not only back to a
        // HighscoreEntry.
        QCOMPARE(heard.list.toList()[0].toMap().value("name").toString(), "Anna");
    }

    // Both kinds of list have to work in script code like arrays of objects, with a length, an
    // index and named fields. No server takes part.
    void rowsAndGroupsReadInQml()
    {
        QQmlEngine engine;
        HighscoreGroupRecord group;
        group.title = "Freunde";
        group.isCompetition = true;
        const QVariant rows = HighscoreEntry::toList({HighscoreEntry{3, "Anna", "01.01.2026", 870, true, 0}});
        // The parentheses make evaluate return the function itself, to be called below with the
        // two lists. Joining all values with '|' lets one string comparison cover them.
        QJSValue read = engine.evaluate("(function(rows, groups) { return rows[0].name + '|' + rows[0].points + '|' + rows[0].self"
                                        " + '|' + rows.length + '|' + groups.length + '|' + groups[0].title + '|' + groups[0].isCompetition; })");
        // The groups go in as a typed QList inside a QVariant, and the script must still be able
        // to index them and read their fields.
        const QJSValue result = read.call({engine.toScriptValue(rows), engine.toScriptValue(QVariant::fromValue(QList<HighscoreGroupRecord>{group}))});
        QCOMPARE(result.toString(), "Anna|870|true|1|1|Freunde|true");
    }

    // What these bodies have in common is that none is a complete JSON object. The string and the
    // array are valid JSON, so a check for parse errors alone would let them through.
    void unusableAnswersCallTheErrorFunctionOnce_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>Wartung</html>");
        // The text contains the name of a real key, so searching the body for that word would
        // wrongly accept it.
        QTest::newRow("a JSON string") << QByteArray("\"nameUnique\"");
        QTest::newRow("a JSON array") << QByteArray("[1, 2]");
        QTest::newRow("cut off") << QByteArray(R"({"nameUnique": tr)");
        QTest::newRow("a login page") << QByteArray("<!DOCTYPE html><html><body>Bitte melden Sie sich an</body></html>");
    }
    void unusableAnswersCallTheErrorFunctionOnce()
    {
        QFETCH(QByteArray, body);
        FixedAnswerServer server({{body}});
        startQuizAgainst(*quiz, server.base());
        // A marker that no answer could produce: if one of the four requests writes to the model,
        // the last comparison fails.
        quiz->model().setHighscores(QStringLiteral("before"));
        // A new helper and a new Heard for each kind of request keep the counters apart, so each
        // kind has to report its own single error.
        for (const QString what : {"submission", "ranking", "best games", "own games"}) {
            HighscoreHelper helper(quiz->model(), quiz->loader());
            Heard heard;
            heard.watch(helper);
            // getOwnHighscores takes no uid parameter and relies on the model's, without which it
            // would send nothing.
            quiz->model().setUid("u1");
            if (what == "submission")
                helper.saveHighscore(1, "u1", "Anna", heard.success(), heard.error());
            else if (what == "ranking")
                helper.loadHighscore("u1", heard.success(), heard.error());
            else if (what == "best games")
                helper.getBestGames7Days("u1", heard.success(), heard.error());
            else
                helper.getOwnHighscores(heard.success(), heard.error());
            settle(*quiz, helper);
            QCOMPARE(heard.errors, 1);
            // Neither number can be negative, so a sum of 0 proves that no success function and no
            // handler ran.
            QCOMPARE(heard.successes + int(heard.handlers.size()), 0);
        }
        QCOMPARE(quiz->model().highscores(), QVariant(QStringLiteral("before")));
    }

    // ROW has 83 bytes, so with the commas the answer grows to about 8.4 million bytes. It has to
    // arrive whole and be parsed without losing a row.
    void aHundredThousandRowsArrive()
    {
        QByteArray rows;
        for (int i = 0; i < 100000; ++i)
            rows += (i ? "," : "") + ROW;
        FixedAnswerServer server({{"{\"highscoreWrapperList\": [" + rows + "]}"}});
        startQuizAgainst(*quiz, server.base());
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        helper.loadHighscore("u1", heard.success(), heard.error());
        settle(*quiz, helper);
        QCOMPARE(heard.list.toList().size(), 100000);
    }

    // The answer has no nameUnique, which for a submission would call the name handler. Own games
    // must ignore the handlers and must not replace the ranking held by the model.
    void ownGamesLeaveTheModelAndHandlersAlone()
    {
        FixedAnswerServer server({{"{\"highscoreWrapperList\": [" + ROW + "]}"}});
        startQuizAgainst(*quiz, server.base());
        quiz->model().setUid("u1");
        quiz->model().setHighscores(QStringLiteral("before"));
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        heard.watch(helper);
        helper.getOwnHighscores(heard.success(), heard.error());
        settle(*quiz, helper);
        QCOMPARE(heard.handlers, QStringList());
        QCOMPARE(heard.successes, 1);
        QCOMPARE(heard.list.toList().size(), 1);
        QCOMPARE(quiz->model().highscores(), QVariant(QStringLiteral("before")));
    }

    void rankingAddresses_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QByteArray>("target"); // empty: nothing sent, no list
        QTest::newRow("everybody") << "load" << "u1" << QByteArray() << QByteArray("/highscore/u1");
        // Without a uid the path names the quiz instead of the player. No quizId is set here, so
        // allgemeinwissen is the id to expect.
        QTest::newRow("everybody, no uid") << "load" << "" << QByteArray() << QByteArray("/highscore/app/allgemeinwissen");
        QTest::newRow("group") << "group" << "u1" << QByteArray() << QByteArray("/highscore/u1?highscoreGroup=5");
        QTest::newRow("group, no uid") << "group" << "" << QByteArray() << QByteArray("/highscore/app/allgemeinwissen?highscoreGroup=5");
        QTest::newRow("quiz id as a number") << "load" << "" << QByteArray("quizId=7\n") << QByteArray("/highscore/app/7");
        // The slash and the question mark must be sent as %2F and %3F; left as they are they would
        // split the path and begin a query.
        QTest::newRow("uid with reserved characters") << "load" << "a/b?c" << QByteArray() << QByteArray("/highscore/a%2Fb%3Fc");
        // getHighscores is given only the group; the uid in the address can come only from the
        // model.
        QTest::newRow("model's uid and group") << "getHighscores" << "u1" << QByteArray() << QByteArray("/highscore/u1?highscoreGroup=5");
        QTest::newRow("best games") << "best" << "u1" << QByteArray() << QByteArray("/bestgames/u1");
        QTest::newRow("best games 7 days") << "best7" << "u1" << QByteArray() << QByteArray("/bestgames7d/u1");
        QTest::newRow("best games 24 hours") << "best24" << "u1" << QByteArray() << QByteArray("/bestgames24h/u1");
        QTest::newRow("own games") << "own" << "u1" << QByteArray() << QByteArray("/ownhighscore/u1");
        // These rankings make no sense without a player, so nothing may be sent, and the caller
        // still hears a success with an invalid list.
        QTest::newRow("best games, no uid") << "best" << "" << QByteArray() << QByteArray();
        QTest::newRow("own games, no uid") << "own" << "" << QByteArray() << QByteArray();
    }
    void rankingAddresses()
    {
        QFETCH(QString, request);
        QFETCH(QString, uid);
        QFETCH(QByteArray, properties);
        QFETCH(QByteArray, target);
        FixedAnswerServer server({{"{\"highscoreWrapperList\": [" + ROW + "]}"}});
        startQuizAgainst(*quiz, server.base(), properties);
        quiz->model().setUid(uid);
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        if (request == "load")
            helper.loadHighscore(uid, heard.success(), heard.error());
        else if (request == "group")
            helper.loadHighscore(uid, heard.success(), heard.error(), 5);
        else if (request == "getHighscores")
            helper.getHighscores(heard.success(), heard.error(), 5);
        else if (request == "best")
            helper.getBestGames(uid, heard.success(), heard.error());
        else if (request == "best7")
            helper.getBestGames7Days(uid, heard.success(), heard.error());
        else if (request == "best24")
            helper.getBestGames24Hours(uid, heard.success(), heard.error());
        else
            helper.getOwnHighscores(heard.success(), heard.error());
        // Waits for the first success, which also comes when nothing is sent. The settle and the
        // second comparison after it would catch a call too many.
        QTRY_COMPARE(heard.successes, 1);
        settle(*quiz, helper);
        QCOMPARE(heard.successes, 1);
        QCOMPARE(heard.errors, 0);
        QCOMPARE(server.requests().size(), target.isEmpty() ? 0 : 1);
        if (!target.isEmpty())
            QCOMPARE(server.requests()[0].target, target);
        // Heard starts with a valid variant, so the rows without a target pass only if the success
        // function really delivered an invalid one.
        QCOMPARE(heard.list.isValid(), !target.isEmpty());
    }

    // The text column is the plain form of the value field: points, uid and name joined with '#',
    // followed by the address only if there is one.
    void submissionForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("groupId"); // -1: no group record
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("groupField");
        QTest::newRow("no address, no group") << "Anna" << "" << -1 << "870#a7c9#Anna" << QByteArray();
        QTest::newRow("empty address") << "Anna" << "" << -1 << "870#a7c9#Anna" << QByteArray();
        QTest::newRow("address and group") << "Anna" << "anna@example.org" << 12 << "870#a7c9#Anna#anna@example.org" << QByteArray("&highscoreGroup=12");
        // A group record is passed here, but id 0 stands for the public ranking, so the form must
        // not carry a group field.
        QTest::newRow("public entry has no id") << "Anna" << "" << 0 << "870#a7c9#Anna" << QByteArray();
        // The name goes into the text unchanged, even its '#'. As the text is sent in hex, '&',
        // '=' and '+' cannot disturb the form.
        QTest::newRow("# and umlauts in the name") << "Zoë #1 +&=" << "" << -1 << "870#a7c9#Zoë #1 +&=" << QByteArray();
    }
    void submissionForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(int, groupId);
        QFETCH(QString, text);
        QFETCH(QByteArray, groupField);
        FixedAnswerServer server({{R"({"nameUnique": true})"}});
        startQuizAgainst(*quiz, server.base());
        // Keeps "no record" apart from "a record with id 0"; both must lead to the same form.
        std::optional<HighscoreGroupRecord> group;
        if (groupId >= 0) {
            group = HighscoreGroupRecord();
            group->id = groupId;
        }
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        helper.saveHighscore(870, "a7c9", name, heard.success(), heard.error(), email, group);
        settle(*quiz, helper);
        QCOMPARE(heard.successes, 1);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].method, "POST");
        QCOMPARE(server.requests()[0].target, "/highscore");
        // The checksum covers the prefix and the plain UTF-8 text, not its hex form. The body is
        // compared byte for byte, so the order of the fields counts too: "870#" at the start of
        // the text becomes "value=38373023".
        const QByteArray checksum = QCryptographicHash::hash("Kq4wZ8nR2tX" + text.toUtf8(), QCryptographicHash::Md5).toHex();
        QCOMPARE(server.requests()[0].body, "value=" + text.toUtf8().toHex() + "&checksum=" + checksum + groupField);
    }

    void noSubmissionWithoutUid()
    {
        FixedAnswerServer server;
        startQuizAgainst(*quiz, server.base());
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        helper.saveHighscore(870, "", "Anna", heard.success(), heard.error());
        QCOMPARE(heard.errors, 0); // never from within the call
        // The error is delivered through the event loop, which this macro keeps running while it
        // waits.
        QTRY_COMPARE(heard.errors, 1);
        QCOMPARE(heard.successes, 0);
        QCOMPARE(server.requests().size(), 0);
    }

    void localRankingEndsInOneFunction_data()
    {
        QTest::addColumn<bool>("tableThere");
        QTest::newRow("empty table") << true;
        QTest::newRow("failing query") << false;
    }
    void localRankingEndsInOneFunction()
    {
        QFETCH(bool, tableThere);
        FixedAnswerServer server;
        startQuizAgainst(*quiz, server.base(), "rankingEnabled=false\n");
        // Guards the setup: with online ranking still on, the case would ask the server and say
        // nothing about the local table.
        QVERIFY(!quiz->loader().getBooleanValue("rankingEnabled"));
        SqlConnection *db = quiz->loader().dbConnection();
        // Issued before the helper's query on the same connection, so that query finds no table
        // and fails.
        if (!tableThere)
            db->execute("DROP TABLE highscore");
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        helper.getHighscores(heard.success(), heard.error(), 5);
        // Both steps are needed, in this order: first the query has to finish, then its result has
        // to be delivered to the helper as a posted event.
        db->waitForIdle();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(heard.successes, tableThere ? 1 : 0);
        QCOMPARE(heard.errors, tableThere ? 0 : 1);
        // An empty table is a success without a list, not a success with an empty list.
        if (tableThere)
            QVERIFY(!heard.list.isValid());
        QCOMPARE(server.requests().size(), 0);
    }

    void failedRequestsCallTheErrorFunctionOnly_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused submission") << 422;
        QTest::newRow("unknown uid") << 404;
        QTest::newRow("store failure") << 503;
    }
    void failedRequestsCallTheErrorFunctionOnly()
    {
        QFETCH(int, status);
        // The body alone would count as a saved submission, so only the HTTP status can turn the
        // answer into an error.
        FixedAnswerServer server({{QByteArray(R"({"nameUnique": true})"), status}});
        startQuizAgainst(*quiz, server.base());
        HighscoreHelper helper(quiz->model(), quiz->loader());
        Heard heard;
        heard.watch(helper);
        helper.saveHighscore(870, "u1", "Anna", heard.success(), heard.error());
        settle(*quiz, helper);
        QCOMPARE(heard.errors, 1);
        QCOMPARE(heard.successes + int(heard.handlers.size()), 0);
    }
};

// Provides an application object without a user interface, which is enough for the event loop. The
// moc file has to be included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHighscores)
#include "tst_highscores.moc"
