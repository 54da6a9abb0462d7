/*
 * Exercises HighscoreGroupHelper against a server that replies with prepared answers, and checks
 * three effects: the address requested, the group list held by the model, and the callback that
 * hears the result. A test first calls answer(), which starts the server and points the quiz at
 * it, then builds a helper, calls an operation with callbacks that write into local variables, and
 * compares those once the reply has been handled. Most cases are table rows from a _data slot
 * holding a reply body and the expected outcome. The quiz and server are members shared by the
 * slots, rebuilt between rows so that no list or request carries over.
 */
#include "ClientFixture.h"
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "util/HighscoreGroupHelper.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Builds one group as the server would send it. The title goes in unescaped, so a quote or
// backslash would break the JSON, and a "%3" inside it would be replaced by the following arg()
// call.
QByteArray group(int id, const char *title, bool competition)
{
    // %1 occurs twice and one arg() fills both places, so the code follows from the id: group(4,
    // "B", false) gets id 4 and code "K4". %3 stands without quotes to become a JSON boolean.
    return QStringLiteral(R"({"id": %1, "title": "%2", "isCompetition": %3, "isPlayable": true, "code": "K%1", "quizUid": "o"})")
        .arg(id).arg(QString::fromUtf8(title)).arg(competition ? "true" : "false").toUtf8();
}
QStringList titles(const QList<HighscoreGroupRecord> &groups)
{
    QStringList result;
    for (const HighscoreGroupRecord &g : groups)
        result << g.title;
    return result;
}
// Titles expected at the end of the model's list after a load, in this order, even when the server
// returns no groups.
const QStringList FIXED{"Ewiger Highscore", "Beste Spiele insgesamt", "Beste Spiele der letzten 7d", "Beste Spiele der letzten 24h"};
} // namespace

// Qt Test runs the private slots as tests, apart from init(), cleanup() and the _data slots, which
// feed rows to the slot of the same name without the suffix.
class TestGroups : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<FixedAnswerServer> server;

    void answer(QList<FixedAnswerServer::Answer> answers)
    {
        // The server has to exist before its base address can be handed to the quiz.
        server = std::make_unique<FixedAnswerServer>(std::move(answers));
        startQuizAgainst(*quiz, server->base());
    }

private slots:
    // Runs before every data row, not just once per slot, so each row starts with a fresh model.
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup()
    {
        // The client goes first, so the server it was pointed at outlives it.
        quiz.reset();
        server.reset();
    }

    // "served" is the order of the reply, which the success callback receives; "listed" is the
    // order in the model, where competitions move to the front and both kinds keep their relative
    // order. Thus o1, c1, o2, c2, o3 is listed as c1, c2, o1, o2, o3.
    void loadingAllReplacesTheListInOneStep_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("served");
        QTest::newRow("no competition") << "[" + group(4, "B", false) + "," + group(2, "A", false) + "]" << QStringList{"B", "A"} << QStringList{"B", "A"};
        // An empty array is a valid reply: success is heard with an empty list, and the model
        // keeps just the fixed entries without signalling a change.
        QTest::newRow("empty array") << QByteArray("[]") << QStringList() << QStringList();
        QTest::newRow("two competitions among three others")
            << "[" + group(1, "o1", false) + "," + group(2, "c1", true) + "," + group(3, "o2", false) + "," + group(4, "c2", true) + ","
                   + group(5, "o3", false) + "]"
            << QStringList{"c1", "c2", "o1", "o2", "o3"} << QStringList{"o1", "c1", "o2", "c2", "o3"};
        // The number and the string are skipped without an error, and the group after them still
        // arrives.
        QTest::newRow("elements that are not groups") << "[7, \"x\", " + group(1, "A", false) + "]" << QStringList{"A"} << QStringList{"A"};
    }
    void loadingAllReplacesTheListInOneStep()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, served);
        answer({{body}});
        ModelLocator *model = &quiz->model();
        // Must be attached before the load starts. A single signal for several groups shows that
        // the list was replaced as a whole and not entry by entry.
        QSignalSpy changes(model, &ModelLocator::highscoreGroupsListChanged);
        // Stays unset if success is not called, or is called without a list, which tells both
        // apart from an empty list.
        std::optional<QList<HighscoreGroupRecord>> heard;
        int errors = 0;
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        helper.loadAllHighscoreGroupsForUid("u1", [&](const auto &groups) { heard = groups; }, [&] { ++errors; });
        settle(*quiz, helper);
        QCOMPARE(server->requests().value(0).target, "/group/all/u1");
        QCOMPARE(titles(model->highscoreGroupsList()), listed + FIXED);
        QVERIFY(heard.has_value());
        QCOMPARE(titles(*heard), served);
        QCOMPARE(errors, 0);
        QCOMPARE(changes.size(), listed.isEmpty() ? 0 : 1);
        // Ties the code to its own record after reordering: with two competitions, c1 comes first
        // with id 2 and must carry "K2". With no listed groups the first entry is a fixed one, so
        // the check is skipped.
        if (!listed.isEmpty())
            QCOMPARE(model->highscoreGroupsList().first().code, "K" + QString::number(model->highscoreGroupsList().first().id));
    }

    void loadAnswersThatLeaveTheListAlone_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("errors");
        // An empty body with status 200 counts as success without a list, unlike the malformed
        // bodies below, which are errors.
        QTest::newRow("empty body") << QByteArray() << 200 << 1 << 0;
        QTest::newRow("not JSON") << QByteArray("[{kaputt") << 200 << 0 << 1;
        QTest::newRow("a login page") << QByteArray("<html><body>Anmeldung im WLAN</body></html>") << 200 << 0 << 1;
        QTest::newRow("an object, not an array") << group(1, "A", false) << 200 << 0 << 1;
        QTest::newRow("unknown player") << QByteArray() << 404 << 0 << 1;
    }
    void loadAnswersThatLeaveTheListAlone()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, successes);
        QFETCH(int, errors);
        answer({{body, status}});
        ModelLocator *model = &quiz->model();
        HighscoreGroupRecord joined;
        joined.id = 9;
        joined.title = "Schon da";
        // The extra entry makes the list differ from a freshly loaded one, so a reset to the fixed
        // entries would show up in the final comparison.
        model->setHighscoreGroupsList(model->highscoreGroupsList() << joined);
        const QList<HighscoreGroupRecord> before = model->highscoreGroupsList();
        int heardSuccesses = 0;
        int heardErrors = 0;
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        // A call with a list adds 100 and one without adds 1, so the expected 1 means exactly one
        // call that carried no list.
        helper.loadAllHighscoreGroupsForUid("u1", [&](const auto &groups) { heardSuccesses += groups ? 100 : 1; }, [&] { ++heardErrors; });
        settle(*quiz, helper);
        QCOMPARE(heardSuccesses, successes);
        QCOMPARE(heardErrors, errors);
        QCOMPARE(model->highscoreGroupsList(), before);
    }

    // "heard" spells out the expected callback: "success" plus the group title or "nothing", or
    // "error" plus message|code, with "null" for a null string.
    void creationAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("heard");
        QTest::newRow("created") << R"({"error": false, "highscoreGroup": )" + group(7, "Neu", false) + "}" << 200 << "success Neu";
        // 0 and the empty string mean no error, just as false does.
        QTest::newRow("error 0") << R"({"error": 0, "highscoreGroup": )" + group(7, "Neu", false) + "}" << 200 << "success Neu";
        QTest::newRow("error empty") << R"({"error": "", "highscoreGroup": )" + group(7, "Neu", false) + "}" << 200 << "success Neu";
        QTest::newRow("title taken") << QByteArray(R"({"error": "HG-1", "errorMessage": "Name vergeben"})") << 200 << "error Name vergeben|HG-1";
        // The number 3 reaches the callback as the text "3", and the absent message as a null
        // string.
        QTest::newRow("numeric error code") << QByteArray(R"({"error": 3})") << 200 << "error null|3";
        QTest::newRow("empty body") << QByteArray() << 200 << "success nothing";
        QTest::newRow("no group in the answer") << QByteArray("{}") << 200 << "success nothing";
        QTest::newRow("failed request") << QByteArray() << 500 << "error null|null";
        QTest::newRow("not JSON") << QByteArray("Fehler") << 200 << "error null|null";
        QTest::newRow("an array, not an object") << QByteArray("[1]") << 200 << "error null|null";
    }
    void creationAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, heard);
        answer({{body, status}});
        // Every callback appends here, so a second call, or success and error together, would fail
        // the comparison.
        QStringList calls;
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        helper.createNewHighscoreGroup(
            "u1", "Neu", [&](const auto &g) { calls << "success " + (g ? g->title : "nothing"); },
            [&](const QString &message, const QString &code) {
                // Tests for null rather than empty, so an empty but non-null message would read
                // "error |..." and not match a "null" row.
                calls << "error " + (message.isNull() ? "null" : message) + "|" + (code.isNull() ? "null" : code);
            });
        settle(*quiz, helper);
        QCOMPARE(calls, heard.isEmpty() ? QStringList() : QStringList{heard});
    }

    void playerTextIsEncodedInTheAddress_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("target");
        // Left raw, & would start a new query parameter, # would end the query and + could be read
        // as a space. The umlaut is encoded as its two UTF-8 bytes, %C3%84.
        QTest::newRow("title") << "create" << "Die Äffchen & Co #1 +" << QByteArray("/group/create/u1?title=Die%20%C3%84ffchen%20%26%20Co%20%231%20%2B");
        // The code is part of the path here, so an unencoded / would add a segment and ? would
        // begin the query early.
        QTest::newRow("code") << "join" << "ab/c d?" << QByteArray("/group/join/ab%2Fc%20d%3F?uid=u1");
        QTest::newRow("opt-out") << "optOut" << "" << QByteArray("/group/optout/12?uid=u1");
    }
    void playerTextIsEncodedInTheAddress()
    {
        QFETCH(QString, operation);
        QFETCH(QString, text);
        QFETCH(QByteArray, target);
        answer({{group(12, "G", false)}});
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        QVariant heard;
        if (operation == "create")
            helper.createNewHighscoreGroup("u1", text, [&](const auto &g) { heard = g ? g->id : 0; }, {});
        else if (operation == "join")
            helper.joinHighscoreGroup("u1", text, [&](const HighscoreGroupRecord &g) { heard = g.id; }, {});
        else
            helper.optOut("u1", 12, [&](const QVariant &answer) { heard = answer.toMap().value("id"); }, {});
        settle(*quiz, helper);
        QCOMPARE(server->requests().value(0).target, target);
        QCOMPARE(heard.toInt(), operation == "create" ? 0 : 12); // a creation answer holds its group under highscoreGroup
    }

    // An empty body separates the two operations: joining needs a group and reports an error,
    // while opting out succeeds with an invalid QVariant.
    void joinAndOptOutAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("heard");
        QTest::newRow("joined") << "join" << group(3, "G", false) << 200 << "success 3";
        QTest::newRow("join, empty body") << "join" << QByteArray() << 200 << "error";
        QTest::newRow("join, unknown code") << "join" << QByteArray() << 404 << "error";
        QTest::newRow("join, not JSON") << "join" << QByteArray("nein") << 200 << "error";
        QTest::newRow("join, an array") << "join" << QByteArray("[]") << 200 << "error";
        QTest::newRow("opt-out, not JSON") << "optOut" << QByteArray("<html>Proxy-Fehler</html>") << 200 << "error";
        QTest::newRow("left") << "optOut" << QByteArray(R"({"success": true, "deleted": false})") << 200 << "success answer";
        QTest::newRow("opt-out, empty body") << "optOut" << QByteArray() << 200 << "success nothing";
        QTest::newRow("opt-out, not a member") << "optOut" << QByteArray() << 404 << "error";
    }
    void joinAndOptOutAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, heard);
        answer({{body, status}});
        QStringList calls;
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        auto error = [&] { calls << "error"; };
        if (operation == "join")
            helper.joinHighscoreGroup("u1", "ABC234", [&](const HighscoreGroupRecord &g) { calls << "success " + QString::number(g.id); }, error);
        else
            helper.optOut("u1", 3, [&](const QVariant &a) { calls << (a.isValid() ? "success answer" : "success nothing"); }, error);
        settle(*quiz, helper);
        QCOMPARE(calls, heard.isEmpty() ? QStringList() : QStringList{heard});
    }

    void withoutUidNothingIsSent()
    {
        // The server runs although no request is expected, so that its request count can prove it.
        answer({{group(1, "G", false)}});
        const QList<HighscoreGroupRecord> before = quiz->model().highscoreGroupsList();
        QStringList calls;
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        helper.createNewHighscoreGroup("", "T", [&](const auto &g) { calls << (g ? "created" : "create: nothing"); },
                                       [&](const QString &, const QString &) { calls << "create: error"; });
        helper.loadAllHighscoreGroupsForUid("", [&](const auto &g) { calls << (g ? "loaded" : "load: nothing"); }, [&] { calls << "load: error"; });
        helper.joinHighscoreGroup("", "ABC234", [&](const HighscoreGroupRecord &) { calls << "joined"; }, [&] { calls << "join: error"; });
        helper.optOut("", 1, [&](const QVariant &a) { calls << (a.isValid() ? "left" : "opt-out: nothing"); }, [&] { calls << "opt-out: error"; });
        QVERIFY(calls.isEmpty()); // answers come later, as from the network
        // Runs the event loop until the four deferred callbacks have arrived.
        QTRY_COMPARE(calls.size(), 4);
        // Joining ends in an error because its success callback takes a group by reference and
        // cannot express "none"; the other three succeed with an empty value. The order matches
        // the order of the calls.
        QCOMPARE(calls, (QStringList{"create: nothing", "load: nothing", "join: error", "opt-out: nothing"}));
        QCOMPARE(server->requests().size(), 0);
        QCOMPARE(quiz->model().highscoreGroupsList(), before);
    }
};

// Supplies a main() with a QCoreApplication, which gives the network replies an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
