/*
 * Sends scores, names and groups from the client helpers to a running back end and checks what
 * comes back. The server starts once in initTestCase() and keeps its data for the whole run, while
 * init() builds a fresh quiz for each case and points it at the server. A case starts a request on
 * a helper, lets settle() wait for it, and only then reads what the callbacks stored or what the
 * model holds. Because earlier cases leave scores and groups behind, checks look for the case's
 * own names, titles and ids.
 */
#include "BackendProcess.h"
#include "ClientFixture.h"
#include "TestQuiz.h"

#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "util/HighscoreGroupHelper.h"
#include "util/HighscoreHelper.h"

#include <QTest>

// The clients against the real back end, one server for the whole run; every case plays its own players.
class TestOnline : public QObject
{
    Q_OBJECT
private:
    // Declared before backend, so the directory is removed only after the server working in it is
    // gone.
    QTemporaryDir serverDir;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestQuiz> quiz;

    // The leading :: reaches the free function of the fixture; without it the name would find this
    // method itself.
    QString newPlayer() { return ::newPlayer(*quiz); }
    // Saves a score, in a group if one is given, and returns the ranking rows the server answers
    // with. The callbacks write to locals, so rows may be read only after settle(). QFAIL leaves
    // just the lambda: after a failure the test is marked as failed, but this method goes on and
    // returns the rows it has.
    QList<HighscoreEntry> submit(const QString &uid, const QString &name, int points, const std::optional<HighscoreGroupRecord> &group = {})
    {
        QVariant rows;
        HighscoreHelper helper(quiz->model(), quiz->loader());
        helper.saveHighscore(points, uid, name, [&](const QVariant &list) { rows = list; }, [] { QFAIL("submission failed"); }, {}, group);
        settle(*quiz, helper);
        return HighscoreEntry::fromList(rows);
    }
    HighscoreGroupRecord createGroup(const QString &uid, const QString &title) { return ::createGroup(*quiz, uid, title); }
    // Loads the player's groups afresh and takes the titles from the quiz's model, not from a
    // callback. Each call therefore replaces the list the model held before, even if that belonged
    // to another player.
    QStringList groupTitles(const QString &uid)
    {
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        helper.loadAllHighscoreGroupsForUid(uid, {}, {});
        settle(*quiz, helper);
        QStringList titles;
        for (const HighscoreGroupRecord &g : quiz->model().highscoreGroupsList())
            titles << g.title;
        return titles;
    }

private slots:
    void initTestCase()
    {
        backend = std::make_unique<BackendProcess>(serverDir.path());
        // A failure here makes Qt Test skip all cases, which could do nothing without a server.
        QVERIFY(backend->port() != 0);
    }
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        startQuizAgainst(*quiz, backend->base());
    }
    void cleanup() { quiz.reset(); }
    void cleanupTestCase() { backend.reset(); }

    void aSubmittedScoreIsFoundInEveryRanking_data()
    {
        QTest::addColumn<QString>("ranking");
        QTest::newRow("everybody") << "everybody";
        QTest::newRow("everybody, asked without uid") << "anonymous";
        QTest::newRow("best games") << "best";
        QTest::newRow("best games of 7 days") << "best7";
        QTest::newRow("best games of 24 hours") << "best24";
        QTest::newRow("own games") << "own";
    }
    void aSubmittedScoreIsFoundInEveryRanking()
    {
        QFETCH(QString, ranking);
        const QString uid = newPlayer();
        // Counts on across the data rows. Each row plays a new player against the same server, and
        // a name held by another player is refused, so the name has to differ every time.
        static int round = 0;
        // Gives "Zoë #1 +&" for the first row. The blank, #, + and & have a meaning of their own
        // in URLs and form data, so the name survives only if it is encoded properly on the way.
        const QString name = QStringLiteral("Zoë #%1 +&").arg(++round);
        const QList<HighscoreEntry> answered = submit(uid, name, 870);
        // The answer to a submission is already a ranking, with the player's own row marked as
        // self.
        QVERIFY(std::any_of(answered.begin(), answered.end(), [&](const HighscoreEntry &e) { return e.self && e.name == name; }));

        QVariant rows;
        HighscoreHelper helper(quiz->model(), quiz->loader());
        auto success = [&](const QVariant &list) { rows = list; };
        auto error = [] { QFAIL("ranking failed"); };
        if (ranking == "everybody")
            helper.loadHighscore(uid, success, error);
        else if (ranking == "anonymous")
            helper.loadHighscore(QString(), success, error);
        else if (ranking == "best")
            helper.getBestGames(uid, success, error);
        else if (ranking == "best7")
            helper.getBestGames7Days(uid, success, error);
        else if (ranking == "best24")
            helper.getBestGames24Hours(uid, success, error);
        else
            helper.getOwnHighscores(success, error);
        settle(*quiz, helper);
        const QList<HighscoreEntry> entries = HighscoreEntry::fromList(rows);
        // Searched by name because the rankings also hold scores from other rows and cases, so
        // neither the position nor the number of entries is known.
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const HighscoreEntry &e) { return e.name == name; });
        QVERIFY(found != entries.end());
        QCOMPARE(found->points, 870);
        // Without a uid the server cannot tell whose row it is, so the entry is found but not
        // marked.
        QCOMPARE(found->self, ranking != "anonymous");
        QVERIFY(found->index >= 1);
        QCOMPARE(found->playdate.size(), 10); // dd.MM.yyyy
    }

    void aNameHeldByAnotherPlayerIsRefused()
    {
        submit(newPlayer(), "Björn Clash", 100);
        const QString second = newPlayer();
        QStringList heard;
        HighscoreHelper helper(quiz->model(), quiz->loader());
        helper.uniqueNameHandler = [&] { heard << "name taken"; };
        // Differs from the first name only in case, including Ö against ö, so the comparison must
        // ignore case beyond ASCII too.
        helper.saveHighscore(200, second, "BJÖRN clash", [&](const QVariant &) { heard << "saved"; }, [&] { heard << "error"; });
        settle(*quiz, helper);
        // Exactly one handler may answer: a taken name counts neither as saved nor as a general
        // error.
        QCOMPARE(heard, QStringList{"name taken"});
    }

    void competitionAddresses_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("heard");
        // The order matters as well: the address is registered before the score is reported as
        // saved. When it is refused, no saved or error call follows.
        QTest::newRow("accepted") << "anna.berg@example.org" << QStringList{"registered", "saved"};
        QTest::newRow("refused") << "anna@web.d" << QStringList{"refused"};
    }
    void competitionAddresses()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, heard);
        // The row's tag keeps the titles apart, since both rows create their competition on the
        // same server.
        const QString title = QStringLiteral("Gewinnspiel ") + QTest::currentDataTag();
        const QByteArray added = backend->admin({"group", "add", "allgemeinwissen", title});
        // The id is the fourth word of the command's output, counted from 0. If the output has
        // another form, toInt() gives 0 and the check on the id below fails.
        const QString id = QString::fromUtf8(added).section(' ', 3, 3);
        backend->admin({"group", "release", id});
        HighscoreGroupRecord competition;
        competition.id = id.toInt();
        competition.isCompetition = true;
        QVERIFY(competition.id > 0);

        const QString uid = newPlayer();
        QStringList calls;
        HighscoreHelper helper(quiz->model(), quiz->loader());
        helper.inxmailSuccessHandler = [&] { calls << "registered"; };
        helper.inxmailErrorHandler = [&] { calls << "refused"; };
        helper.saveHighscore(300, uid, "Teilnehmerin " + QString(QTest::currentDataTag()), [&](const QVariant &) { calls << "saved"; },
                             [&] { calls << "error"; }, email, competition);
        settle(*quiz, helper);
        // Lets two more seconds pass on the quiz's clock, so that a late extra call on a timer
        // would show up in the comparison.
        quiz->platform().clock().advance(2000);
        QCOMPARE(calls, heard);
    }

    void groupsAreCreatedJoinedListedLeftAndDeleted()
    {
        const QString owner = newPlayer();
        const QString title = QStringLiteral("Die Äffchen & Co #1 +");
        const HighscoreGroupRecord created = createGroup(owner, title);
        QCOMPARE(created.title, title);
        QCOMPARE(created.quizUid, owner);
        QCOMPARE(created.code.size(), 6);
        QVERIFY(created.id > 0);

        QStringList clash;
        HighscoreGroupHelper again(quiz->model(), quiz->loader());
        // The same title in capitals must clash for the same owner. The error callback stores the
        // code first and the message second, and value() yields an empty string instead of failing
        // when nothing was stored.
        again.createNewHighscoreGroup(owner, title.toUpper(), [&](const auto &) { clash << "created"; },
                                      [&](const QString &message, const QString &code) { clash << code << message; });
        settle(*quiz, again);
        QCOMPARE(clash.value(0), "HG-1");
        QVERIFY(!clash.value(1).isEmpty());

        const QString member = newPlayer();
        HighscoreGroupRecord joined;
        HighscoreGroupHelper join(quiz->model(), quiz->loader());
        // The code is entered in lower case, so joining must not depend on its case.
        join.joinHighscoreGroup(member, created.code.toLower(), [&](const HighscoreGroupRecord &g) { joined = g; }, [] { QFAIL("join failed"); });
        settle(*quiz, join);
        QCOMPARE(joined.id, created.id);
        const QStringList listed = groupTitles(member);
        QVERIFY(listed.contains(title));
        // Looks at the fourth title from the end: with six titles that is index 2. Groups the
        // player has joined therefore stand before the last four.
        QCOMPARE(listed.mid(listed.size() - 4).first(), "Ewiger Highscore");
        const QList<HighscoreGroupRecord> groups = quiz->model().highscoreGroupsList();
        const auto firstOther = std::find_if(groups.begin(), groups.end(), [](const auto &g) { return !g.isCompetition; });
        // Competitions come first: from the first ordinary group on, no competition may follow.
        // Without competitions this holds from the start of the list.
        QVERIFY(std::all_of(firstOther, groups.end(), [](const auto &g) { return !g.isCompetition; }));

        // One object leaves and then reloads, as the highscore screen does.
        HighscoreGroupHelper leave(quiz->model(), quiz->loader());
        QVariant left;
        leave.optOut(member, created.id, [&](const QVariant &answer) {
            left = answer;
            leave.loadAllHighscoreGroupsForUid(member, {}, {});
        }, [] { QFAIL("opt-out failed"); });
        // First waits for the answer itself, as the reload only starts inside its callback;
        // settle() then waits for that second request.
        QTRY_VERIFY(left.isValid());
        settle(*quiz, leave);
        // A member who leaves only drops out, and the group lives on for its owner. When the owner
        // opts out further down, the group is deleted for good.
        QCOMPARE(left.toMap().value("deleted").toBool(), false);
        // Has to come before the next line, which loads the owner's groups over the member's in
        // the model.
        QVERIFY(!titles(quiz->model().highscoreGroupsList()).contains(title));
        QVERIFY(groupTitles(owner).contains(title));

        HighscoreGroupHelper remove(quiz->model(), quiz->loader());
        QVariant deleted;
        remove.optOut(owner, created.id, [&](const QVariant &answer) { deleted = answer; }, [] { QFAIL("delete failed"); });
        settle(*quiz, remove);
        QCOMPARE(deleted.toMap().value("deleted").toBool(), true);
        QVERIFY(!groupTitles(owner).contains(title));
    }

    // One player creates a group, scores in it, reads its ranking and leaves again, so each step
    // depends on what the server stored in the one before.
    void theWholeRoundTrip()
    {
        const QString uid = newPlayer();
        const HighscoreGroupRecord group = createGroup(uid, QStringLiteral("Rundreise"));
        QVERIFY(group.id > 0);
        submit(uid, QStringLiteral("Reisende"), 4200, group);

        QVariant rows;
        HighscoreHelper ranking(quiz->model(), quiz->loader());
        ranking.getHighscores([&](const QVariant &list) { rows = list; }, [] { QFAIL("group ranking failed"); }, group.id);
        settle(*quiz, ranking);
        const QList<HighscoreEntry> entries = HighscoreEntry::fromList(rows);
        // The exact number can be checked here because the group is new and only this player has
        // scored in it.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].name, QStringLiteral("Reisende"));
        QCOMPARE(entries[0].points, 4200);
        QVERIFY(entries[0].self);

        HighscoreGroupHelper leave(quiz->model(), quiz->loader());
        bool done = false;
        leave.optOut(uid, group.id, [&](const QVariant &) { done = true; }, [] { QFAIL("leaving failed"); });
        settle(*quiz, leave);
        QVERIFY(done);
        QVERIFY(!groupTitles(uid).contains(QStringLiteral("Rundreise")));
    }

private:
    // Reads the titles of a list already at hand, without asking the server as groupTitles() does.
    static QStringList titles(const QList<HighscoreGroupRecord> &groups)
    {
        QStringList result;
        for (const HighscoreGroupRecord &g : groups)
            result << g.title;
        return result;
    }
};

QTEST_GUILESS_MAIN(TestOnline)
#include "tst_online.moc"
