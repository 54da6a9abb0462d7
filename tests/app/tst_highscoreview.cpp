/*
 * Drives the highscore screen through a real navigator, model and loader against a back end
 * started separately for every case, with animation and frame timing taken from a mock clock. Each
 * case first starts a quiz, creates players, groups and games through the same helpers the app
 * code offers, then pushes the screen with a data map and checks its properties. Two kinds of time
 * meet here: answers from the back end arrive in real time and are polled for, while frames, fades
 * and notices move when the clock is advanced by hand. The model's uid is shared state: creating a
 * player replaces it, so the order in which players are created decides whose rows count as own.
 * Table-driven cases keep their expectations in a matching _data method.
 */
#include "BackendProcess.h"
#include "ClientFixture.h"
#include "TestQuiz.h"

#include "AbstractMain.h"
#include "QmlShell.h"

#include "component/DisplayAd.h"
#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/Highscore.h"
#include "component/HighscoreRows.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreGroupHelper.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"
#include "util/QuestionCatalogueReader.h"
#include "views/HighscoreView.h"
#include "views/ViewRegistration.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// A screen that this build does not have, or that a test does not need in full: it only holds its place
// on the stack.
class StandIn : public AbstractView
{
public:
    using AbstractView::AbstractView;
};
} // namespace

// The highscore screen against the real back end, through the navigator, in mock time.
class TestHighscoreView : public QObject
{
    Q_OBJECT
private:
    // The four members build on one another in this order: the back end works in the directory,
    // the quiz talks to the back end, and the navigator's views use the quiz's context. cleanup()
    // takes them down in reverse.
    std::unique_ptr<QTemporaryDir> serverDir;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    // Has to be the first step of a case, because the helpers below dereference quiz and navigator
    // without a check. The extra argument carries property lines in the form key=value, each ended
    // by a newline. Calling it needs a running back end from init(), whose base address the quiz
    // is given.
    void startQuiz(const QByteArray &extra = {})
    {
        quiz = std::make_unique<TestQuiz>();
        startQuizAgainst(*quiz, backend->base(), extra);
        // The screen loads nothing until the content update is done, so this is set for all cases;
        // the one about the update switches it off again before opening the screen.
        quiz->model().setUpdateDone(true);
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        for (const char *name : {"HomeView", "HighscoreGroupSelectView", "CreateGroupView", "JoinGroupView", "GameView"})
            navigator->registerView(QLatin1String(name), QUrl(), [context = quiz->viewContext()] { return new StandIn(context); });
    }
    // A fresh player of the back end, whose uid the model then holds.
    QString newPlayer() { return ::newPlayer(*quiz); }
    // Plays no game but sends a finished result for the given uid, which need not be the model's
    // current one. Without a group the points go to the public ranking; with a group they count
    // there as well as in the group.
    void submit(const QString &uid, const QString &name, int points, const std::optional<HighscoreGroupRecord> &group = {})
    {
        HighscoreHelper helper(quiz->model(), quiz->loader());
        // QFAIL inside the lambda returns from the lambda alone. It marks the case as failed, but
        // submit() and its caller carry on.
        helper.saveHighscore(points, uid, name, {}, [] { QFAIL("submission failed"); }, {}, group);
        // The helper is a local object, so the request has to be settled here, before the helper
        // goes out of scope.
        settle(*quiz, helper);
    }
    // The leading :: picks the free function from the fixture; without it, name lookup would stop
    // at this member, which takes other arguments.
    HighscoreGroupRecord createGroup(const QString &uid, const QString &title) { return ::createGroup(*quiz, uid, title); }
    void join(const QString &uid, const QString &code) { joinGroup(*quiz, uid, code); }
    // Replaces the model's group list with what the back end holds for this uid. groupTitles()
    // reads that list, so a check on the state of the back end needs a call of this method first.
    void loadGroups(const QString &uid)
    {
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        helper.loadAllHighscoreGroupsForUid(uid, {}, {});
        settle(*quiz, helper);
    }
    // Reads the model, not the back end: the titles are as recent as the last load or the last
    // list set by hand.
    QStringList groupTitles() const
    {
        QStringList titles;
        for (const HighscoreGroupRecord &g : quiz->model().highscoreGroupsList())
            titles << g.title;
        return titles;
    }
    // Pushes the screens named before the highscore screen, then the highscore screen with data.
    HighscoreView *open(const QVariantMap &data, const QStringList &below = {"HomeView", "HighscoreGroupSelectView"})
    {
        // The screens below get no data. They matter for the cases about going back and leaving a
        // group, where the remaining stack is compared.
        for (const QString &name : below)
            navigator->pushView(name);
        navigator->pushView("HighscoreView", data);
        // The cast gives null when another kind of view is on top, which is why callers check the
        // result with QVERIFY before using it.
        return qobject_cast<HighscoreView *>(navigator->activeView());
    }
    // Waits for the ranking's answer, then runs the frame after it and the fade.
    void waitForRanking(HighscoreView *view)
    {
        // The answer comes from another process, so this waits in real time, up to ten seconds. On
        // a timeout the macro returns from this helper alone, and the caller's own checks run on.
        QTRY_VERIFY_WITH_TIMEOUT(!view->highscore()->loading(), 10000);
        // 300 ms of mock time cover the fade of 250 ms with some room, so that callers find the
        // rows at full opacity.
        quiz->platform().clock().advance(300);
    }
    // One string per row, in list order, holding place, name and formatted points, for example "2.
    // Carla, 900 Punkte". A single comparison thus checks order, numbering, names and number
    // format together.
    static QStringList spoken(const HighscoreView *view)
    {
        const HighscoreRows *rows = view->highscore()->rows();
        QStringList lines;
        for (int i = 0; i < rows->rowCount(); ++i)
            lines << rows->data(rows->index(i), HighscoreRows::SpokenRole).toString();
        return lines;
    }
    // One flag per row, in the same order as spoken(), telling whether the row is marked as the
    // player's own.
    static QList<bool> selfRows(const HighscoreView *view)
    {
        const HighscoreRows *rows = view->highscore()->rows();
        QList<bool> self;
        for (int i = 0; i < rows->rowCount(); ++i)
            self << rows->data(rows->index(i), HighscoreRows::SelfRole).toBool();
        return self;
    }
    // Names from the bottom of the stack to the top, so the home screen comes first in the
    // expected lists.
    QStringList stack() const
    {
        QStringList names;
        for (const ViewNavigator::Entry &entry : navigator->entries())
            names << entry.name;
        return names;
    }

private slots:
    // Qt Test runs this once before the first init(), so the variable is in the environment before
    // any back end is started.
    void initTestCase()
    {
        // One player plays several games within a second here.
        qputenv("QUIZ_SECONDS_BETWEEN_GAMES", "0");
    }
    // Every case on a back end of its own, so that the rankings hold only what the case played.
    void init()
    {
        // Runs before every data row too, not just once per test function. The directory comes
        // first because the back end is given its path.
        serverDir = std::make_unique<QTemporaryDir>();
        backend = std::make_unique<BackendProcess>(serverDir->path());
        // A port of 0 means the back end did not come up. A failed check in init() makes Qt Test
        // skip the case itself, so the case does not run into a missing server.
        QVERIFY(backend->port() != 0);
    }
    // Runs after failed cases as well. The navigator goes first, since its views hold the quiz's
    // context, and the directory last, after the back end that works in it. Resetting an empty
    // pointer does nothing, so a case may already have dropped the back end itself.
    void cleanup()
    {
        navigator.reset();
        quiz.reset();
        backend.reset();
        serverDir.reset();
    }

    // Which ranking the screen loads, and what it shows around it, by its data.
    void loadsTheRankingItsDataNames_data()
    {
        // The ranking column is both a keyword for the data map and, where it matches no keyword,
        // the title handed to the screen. The other columns are the expected state as seen by the
        // second player, who is the current one when the screen opens.
        QTest::addColumn<QString>("ranking");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<bool>>("self");
        QTest::addColumn<int>("myPlace");
        QTest::addColumn<bool>("codeRow");
        QTest::addColumn<bool>("optOut");
        QTest::addColumn<bool>("newGame");
        // The public ranking adds up a player's games: 900 without a group and 300 in the group
        // make the 1.200 expected here.
        QTest::newRow("public") << "public" << "Ewiger Highscore"
                                << QStringList{"1. Anna, 12.400 Punkte", "2. Bernd, 1.200 Punkte"} << QList<bool>{false, true} << 2
                                << false << false << true;
        // A title that names no known ranking falls back to the public one, and the heading then
        // shows the public title, not the one passed in.
        QTest::newRow("unknown title is the public ranking")
            << "Rangliste" << "Ewiger Highscore" << QStringList{"1. Anna, 12.400 Punkte", "2. Bernd, 1.200 Punkte"}
            << QList<bool>{false, true} << 2 << false << false << true;
        // Here the second player has 300 points, not 1.200, because the game of 900 was submitted
        // without the group.
        QTest::newRow("group") << "group" << "Klasse 7b" << QStringList{"1. Anna, 12.400 Punkte", "2. Bernd, 300 Punkte"}
                               << QList<bool>{false, true} << 2 << true << true << true;
        // Games are listed one by one, not added up. With several own rows the expected place is
        // that of the last one: 2 in this list, and 3 for the best games below, where rows 2 and 3
        // are the player's.
        QTest::newRow("own games") << "own" << "Meine Spielstände" << QStringList{"1. Bernd, 900 Punkte", "2. Bernd, 300 Punkte"}
                                   << QList<bool>{true, true} << 2 << false << false << false;
        QTest::newRow("best games") << "Beste Spiele insgesamt" << "Beste Spiele insgesamt"
                                    << QStringList{"1. Anna, 12.400 Punkte", "2. Bernd, 900 Punkte", "3. Bernd, 300 Punkte"}
                                    << QList<bool>{false, true, true} << 3 << false << false << false;
    }
    void loadsTheRankingItsDataNames()
    {
        QFETCH(QString, ranking);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QList<bool>, self);
        QFETCH(int, myPlace);
        QFETCH(bool, codeRow);
        QFETCH(bool, optOut);
        QFETCH(bool, newGame);
        startQuiz();
        const QString anna = newPlayer();
        const HighscoreGroupRecord group = createGroup(anna, "Klasse 7b");
        submit(anna, "Anna", 12400, group);
        // From here on the model's uid is the second player's. That decides the own rows and the
        // place expected in the table, so no other player may be created before the screen is
        // opened.
        const QString bernd = newPlayer();
        join(bernd, group.code);
        submit(bernd, "Bernd", 900);
        // This game counts in three lists: added to the public total, in the group, and as a
        // single game among the own and the best games.
        submit(bernd, "Bernd", 300, group);

        // Each kind of ranking is chosen by the shape of this map: a group by its full record, the
        // own games by the id -2, the others by their title.
        QVariantMap data;
        if (ranking == "group")
            data = group.toMap();
        else if (ranking == "own")
            data = {{"id", -2}, {"title", "Meine Spielstände"}};
        else if (ranking == "public")
            data = {{"title", "Ewiger Highscore"}, {"isPlayable", true}};
        else
            data = {{"title", ranking}, {"isPlayable", ranking == "Rangliste"}};
        HighscoreView *view = open(data);
        QVERIFY(view);
        waitForRanking(view);
        QCOMPARE(view->title(), title);
        QCOMPARE(spoken(view), lines);
        QCOMPARE(selfRows(view), self);
        QCOMPARE(view->highscore()->myHighscorePlace(), myPlace);
        QVERIFY(view->highscore()->highscoreAvailable());
        // Availability, visibility and opacity are separate properties: data can be there while
        // the rows are still hidden or fading, so all three are checked.
        QVERIFY(view->highscore()->rowsVisible());
        QCOMPARE(view->highscore()->rowsOpacity(), 1.0);
        QVERIFY(!view->highscore()->emptyVisible());
        QVERIFY(!view->highscore()->errorVisible());
        QCOMPARE(view->codeRowVisible(), codeRow);
        // Without a code row the code has to be empty too, not merely hidden.
        QCOMPARE(view->code(), codeRow ? group.code : QString());
        QCOMPARE(view->optOutVisible(), optOut);
        QCOMPARE(view->newGameButtonVisible(), newGame);
    }

    // The share bar takes the ranking's title and code and the player's place in the list as it loads.
    void theShareBarSharesTheInvitationOrThePlace_data()
    {
        // Three texts are possible: the invitation with the code for a group, the place for a
        // ranking that contains the player, and a plain text when the player is not in the list.
        QTest::addColumn<QString>("ranking");
        QTest::addColumn<QString>("text"); // CODE stands for the group's code
        QTest::newRow("group") << "group"
                               << "Bitte die App „Quiz Nord” starten und meiner Gruppe „Klasse 7b” per Code „CODE” beitreten! "
                                  "quiznord://data?code=CODE";
        QTest::newRow("public") << "public" << "Ich bin im Spiel „Quiz Nord” auf Platz 2 der Highscore „Ewiger Highscore” http://127.0.0.1:1/app";
        // The keyword is read from both ends in the test: its start selects the public ranking,
        // its end asks for one more player who has no games.
        QTest::newRow("not in it") << "public, new player" << "Ich spiele gerade „Quiz Nord” http://127.0.0.1:1/app";
    }
    void theShareBarSharesTheInvitationOrThePlace()
    {
        QFETCH(QString, ranking);
        QFETCH(QString, text);
        startQuiz("appName=Quiz Nord\ndeepLinkUri=quiznord\nappMarketingUrl=http://127.0.0.1:1/app\n");
        const QString anna = newPlayer();
        const HighscoreGroupRecord group = createGroup(anna, "Klasse 7b");
        submit(anna, "Anna", 12400, group);
        const QString bernd = newPlayer();
        submit(bernd, "Bernd", 900);
        QVariantMap data = group.toMap();
        // The public ranking is opened as the second player. The group is opened as its creator,
        // so the uid is set back, since the second player has not joined it.
        if (ranking.startsWith("public"))
            data = {{"title", "Ewiger Highscore"}, {"isPlayable", true}};
        else
            quiz->model().setUid(anna);
        // Called for its effect on the model: the new uid has no entry in the ranking, so there is
        // no place to share.
        if (ranking.endsWith("new player"))
            newPlayer();
        HighscoreView *view = open(data);
        QVERIFY(view);
        waitForRanking(view);
        // An empty code would also be put into the expected text below, and the comparison could
        // then pass without a code in the message.
        QVERIFY(!group.code.isEmpty());
        // replace() changes every occurrence, and the invitation contains the marker twice, in the
        // sentence and in the link.
        QCOMPARE(view->socialSharing()->shareMessage(), QString(text).replace("CODE", group.code));
    }

    // The empty panel's text by the kind of ranking; it shows on the frame after the answer.
    void anEmptyRankingSaysWhy_data()
    {
        // A competition has two texts, depending on whether it has been released, the own games
        // have one of their own, and the best games share theirs with an ordinary group.
        QTest::addColumn<QString>("ranking");
        QTest::addColumn<QString>("message");
        QTest::newRow("competition not released") << "unreleased" << "Diese Gruppe ist noch nicht freigegeben.";
        QTest::newRow("competition released")
            << "released" << "Diese Gewinnspiel-Gruppe ist noch leer. Seien Sie der Erste, der Punkte erspielt.";
        QTest::newRow("own games") << "own" << "Sie haben noch kein Spiel in die Highscore eingetragen! ";
        QTest::newRow("best games") << "best" << "In dieser Rangliste gibt es noch keine Einträge.";
        QTest::newRow("group") << "group" << "In dieser Rangliste gibt es noch keine Einträge.";
    }
    void anEmptyRankingSaysWhy()
    {
        QFETCH(QString, ranking);
        QFETCH(QString, message);
        startQuiz();
        const QString uid = newPlayer();
        QVariantMap data;
        if (ranking == "unreleased" || ranking == "released") {
            // Competition groups are made through the back end's admin command, not by a player,
            // and start out unreleased.
            const QByteArray added = backend->admin({"group", "add", "allgemeinwissen", "Gewinnspiel Herbst"});
            // section() counts from 0, so this takes the fourth word of the command's reply. If
            // that word is missing or no number, toInt() gives 0 and the check below fails with
            // the reply as its message.
            const int id = QString::fromUtf8(added).section(' ', 3, 3).toInt();
            QVERIFY2(id > 0, added.constData());
            if (ranking == "released")
                backend->admin({"group", "release", QString::number(id)});
            // No record of this group is loaded, so the map is written by hand; isPlayable has to
            // agree with the release state the back end was given above.
            data = {{"id", id}, {"title", "Gewinnspiel Herbst"}, {"isCompetition", true}, {"isPlayable", ranking == "released"}};
        } else if (ranking == "own") {
            data = {{"id", -2}, {"title", "Meine Spielstände"}};
        } else if (ranking == "best") {
            data = {{"title", "Beste Spiele insgesamt"}};
        } else {
            data = createGroup(uid, "Leere Gruppe").toMap();
        }
        HighscoreView *view = open(data);
        QVERIFY(view);
        // Waits without waitForRanking(), which would advance the clock and skip the moment
        // checked next, when the panel is there but its text is not.
        QTRY_VERIFY_WITH_TIMEOUT(!view->highscore()->loading(), 10000);
        Highscore *list = view->highscore();
        QVERIFY(list->emptyVisible());
        QVERIFY(!list->emptyTextVisible());
        // Runs the one frame that is due, without moving time on. The text appears with it.
        quiz->platform().clock().runDue();
        QVERIFY(list->emptyTextVisible());
        QCOMPARE(list->emptyMessage(), message);
        QVERIFY(!list->highscoreAvailable());
        QVERIFY(!list->rowsVisible());
        QVERIFY(!list->errorVisible());
        // -1 stands for no place in the list, here because the list has no rows.
        QCOMPARE(list->myHighscorePlace(), -1);
    }

    // A load that fails after an earlier one succeeded: the error panel, the old rows stay hidden, and
    // the share bar no longer names the place they gave.
    void aFailedLoadAfterASuccessShowsTheErrorPanel()
    {
        // The marketing link and the app name are set because the share text is compared before
        // and after the failure.
        startQuiz("appName=Quiz Nord\nappMarketingUrl=http://127.0.0.1:1/app\n");
        const QString uid = newPlayer();
        submit(uid, "Anna", 870);
        HighscoreView *view = open({{"title", "Ewiger Highscore"}, {"isPlayable", true}});
        QVERIFY(view);
        waitForRanking(view);
        Highscore *list = view->highscore();
        QVERIFY(list->rowsVisible());
        // Establishes a real place first, so that the -1 further down shows the place was dropped
        // and not just absent from the start.
        QCOMPARE(list->myHighscorePlace(), 1);
        QCOMPARE(view->socialSharing()->shareMessage(),
                 "Ich bin im Spiel „Quiz Nord” auf Platz 1 der Highscore „Ewiger Highscore” http://127.0.0.1:1/app");

        // Takes the server away while the quiz and the open screen stay alive, so the next request
        // finds nobody to answer.
        backend.reset();
        list->loadHighscores();
        // The rows disappear as soon as the new load starts, before its outcome is known.
        QVERIFY(!list->rowsVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!list->loading(), 10000);
        quiz->platform().clock().advance(300);
        QVERIFY(list->errorVisible());
        QCOMPARE(list->errorMessage(),
                 "Keine Verbindung zum Highscore. Bitte prüfen Sie Ihre Internetverbindung und öffnen Sie die Rangliste noch einmal.");
        QVERIFY(!list->rowsVisible());
        QCOMPARE(list->rowsOpacity(), 0.0);
        QVERIFY(!list->emptyVisible());
        // This flag stays true from the earlier success, so it does not say by itself that rows
        // are on display; rowsVisible() does.
        QVERIFY(list->highscoreAvailable());
        QCOMPARE(list->myHighscorePlace(), -1);
        QCOMPARE(view->socialSharing()->shareMessage(), "Ich spiele gerade „Quiz Nord” http://127.0.0.1:1/app");
    }

    // Before the content update has finished the screen loads nothing.
    void nothingIsLoadedBeforeTheContentUpdate()
    {
        startQuiz();
        submit(newPlayer(), "Anna", 870);
        // Switched off before the screen is opened and after the game is submitted, so there is an
        // entry the screen could have loaded.
        quiz->model().setUpdateDone(false);
        HighscoreView *view = open({{"title", "Ewiger Highscore"}, {"isPlayable", true}});
        QVERIFY(view);
        // Events and 300 ms of mock time give a delayed load the chance to start, so the checks
        // below do not pass merely because they came too early.
        QCoreApplication::processEvents();
        quiz->platform().clock().advance(300);
        Highscore *list = view->highscore();
        QVERIFY(!list->loading());
        QVERIFY(!list->rowsVisible() && !list->emptyVisible() && !list->errorVisible());
        // None of the three panels is shown and the list is empty, yet the title is already set,
        // since it comes from the data and needs no request.
        QCOMPARE(list->rows()->count(), 0);
        QCOMPARE(view->title(), "Ewiger Highscore");
    }

    // With online ranking off the public ranking is the local table: places 1, 2, 3, best first, dated
    // by day, none highlighted.
    void localRowsWhenOnlineRankingIsOff()
    {
        // The local table lives in the quiz's database; the rows are added straight through the
        // helper, with no uid and no request to the back end.
        startQuiz("rankingEnabled=false\n");
        // Set before the rows are added, because the day they are dated with is checked below.
        // Noon keeps that day the same in time zones less than twelve hours away from UTC.
        quiz->platform().clock().setMockTime(1'768'478'400'000); // 2026-01-15 12:00 UTC
        quiz->model().setUid("u-local");
        HighscoreHelper table(quiz->model(), quiz->loader());
        // Added out of order, 500, 1500, 900, so that the expected list shows the sorting and not
        // the order of insertion.
        table.addHighscore("Anna", 500);
        table.addHighscore("Bernd", 1500);
        table.addHighscore("Carla", 900);
        // The inserts are queued on the connection; waiting here has them finished before the
        // screen reads the table.
        quiz->loader().dbConnection()->waitForIdle();
        HighscoreView *view = open({{"title", "Ewiger Highscore"}, {"isPlayable", true}});
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(!view->highscore()->loading(), 10000);
        quiz->platform().clock().advance(300);
        QCOMPARE(spoken(view), (QStringList{"1. Bernd, 1.500 Punkte", "2. Carla, 900 Punkte", "3. Anna, 500 Punkte"}));
        QCOMPARE(selfRows(view), (QList<bool>{false, false, false}));
        const HighscoreRows *rows = view->highscore()->rows();
        QCOMPARE(rows->data(rows->index(1), HighscoreRows::DateRole).toString(), "15.01.2026");
        // A uid is set in the model, but the local rows are not matched against it, so there is
        // neither an own row nor a place.
        QCOMPARE(view->highscore()->myHighscorePlace(), -1);
    }

    // The player's own row is drawn with the two colours of the rows swapped: background in the text
    // colour, text in the background colour.
    void theOwnRowIsDrawnWithSwappedColours()
    {
        // Two clearly different colours, so that background and letters can be told apart in the
        // screenshot. The same values are used again below as navy and white.
        startQuiz("highscoreEntryBackgroundColor=0x0F2A5F\nhighscoreEntryFontColor=0xFFFFFF\n");
        // The player created last is the current one and has fewer points, so the own row is the
        // second and the first serves as the ordinary row to compare with.
        submit(newPlayer(), "Anna", 12400);
        submit(newPlayer(), "Bernd", 900);
        HighscoreView *view = open({{"title", "Ewiger Highscore"}, {"isPlayable", true}});
        QVERIFY(view);
        waitForRanking(view);
        QCOMPARE(selfRows(view), (QList<bool>{false, true}));

        // The order of these locals matters on the way out: they are destroyed in reverse, so the
        // drawn item goes before the component, the window and the engine it depends on.
        AbstractMain main(quiz->services());
        QQmlEngine engine;
        QmlShell::prepare(engine, quiz->loader());
        QQuickWindow window;
        window.resize(360, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Quiz/qml/component/HighscoreList.qml")));
        // The QML list gets the screen's own Highscore object as its initial property, passed as a
        // QObject pointer, so it draws the ranking already loaded above.
        std::unique_ptr<QObject> drawn(component.createWithInitialProperties({{"list", QVariant::fromValue<QObject *>(view->highscore())}}));
        auto *list = qobject_cast<QQuickItem *>(drawn.get());
        QVERIFY2(list, qPrintable(component.errorString()));
        // Without a visual parent inside the window the item would not be drawn, and without a
        // size it would have no room for its rows.
        list->setParentItem(window.contentItem());
        list->setSize(window.size());
        QList<QQuickItem *> lines;
        // Delegates can appear some frames later, so each attempt clears the result and searches
        // the item tree afresh until exactly two rows are visible.
        QTRY_VERIFY([&] {
            lines.clear();
            QList<QQuickItem *> items{list};
            // Walks the tree breadth first: the list grows while it is read. The loop therefore
            // uses an index and asks for the size each time, since appending may invalidate
            // iterators.
            for (qsizetype i = 0; i < items.size(); ++i)
                items.append(items.at(i)->childItems());
            // A row is recognised by having a property named spoken, whatever its type; other
            // items in the tree return an invalid value.
            for (QQuickItem *item : std::as_const(items))
                if (item->isVisible() && item->property("spoken").isValid())
                    lines.append(item);
            return lines.size() == 2;
        }());
        // The order of child items need not be the order on screen, so the rows are sorted from
        // top to bottom. Index 0 is then the first place.
        std::sort(lines.begin(), lines.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->y() < b->y(); });
        const QImage shot = window.grabWindow();
        const QColor navy(0x0F2A5F);
        const QColor white(0xFFFFFF);
        // Allows a difference of up to 7 per colour channel for rendering: a red value of 15, as
        // in navy, matches 8 to 22.
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
        };
        for (int i = 0; i < 2; ++i) {
            const bool own = i == 1;
            // The row's own rectangle starts at 0,0; mapping it to the scene gives the position at
            // which to look in the window's screenshot.
            const QRect box = lines.at(i)->mapRectToScene(QRectF(0, 0, lines.at(i)->width(), lines.at(i)->height())).toRect();
            // Inside the frame, left of the place: the row's background.
            QVERIFY2(near(shot.pixelColor(box.left() + 3, box.center().y()), own ? white : navy),
                     qPrintable(shot.pixelColor(box.left() + 3, box.center().y()).name()));
            // The name's letters in the other colour.
            int letters = 0;
            // Skips the frame at top and bottom and looks from a tenth to half of the width, where
            // the name stands; for a row 360 wide that is x from 36 to 179. Each matching pixel
            // adds 1, as the bool converts to 0 or 1.
            for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
                for (int x = box.left() + box.width() / 10; x < box.left() + box.width() / 2; ++x)
                    letters += near(shot.pixelColor(x, y), own ? navy : white);
            // A handful of pixels could come from edges, so more than 10 are asked for. The
            // message names the row and the count.
            QVERIFY2(letters > 10, qPrintable(QStringLiteral("row %1: %2 letter pixels").arg(i).arg(letters)));
        }
    }

    // The rows fade in over 250 ms, starting on the frame after the answer.
    void rowsFadeIn()
    {
        startQuiz();
        submit(newPlayer(), "Anna", 870);
        HighscoreView *view = open({{"title", "Ewiger Highscore"}, {"isPlayable", true}});
        QVERIFY(view);
        Highscore *list = view->highscore();
        // Polls for the answer without touching the mock clock, so the state before the first
        // frame can still be checked.
        QTRY_VERIFY_WITH_TIMEOUT(!list->loading(), 10000);
        QVERIFY(list->highscoreAvailable());
        QVERIFY(!list->rowsVisible());
        // The rows become visible on this frame at opacity 0, which is where the fade starts.
        quiz->platform().clock().runDue();
        QVERIFY(list->rowsVisible());
        QCOMPARE(list->rowsOpacity(), 0.0);
        // Half of the 250 ms gives an opacity around 0.5; the range leaves room for easing and
        // rounding.
        quiz->platform().clock().advance(125);
        QVERIFY(list->rowsOpacity() > 0.4 && list->rowsOpacity() < 0.6);
        // 125 + 124 = 249 ms, one short of the end, so the fade must not be complete yet. The 20
        // ms after it go past the end.
        quiz->platform().clock().advance(124);
        QVERIFY(list->rowsOpacity() < 1.0);
        quiz->platform().clock().advance(20);
        QCOMPARE(list->rowsOpacity(), 1.0);
    }

    // The owner deletes, a member leaves: different questions, the same request; after "Ja" the groups
    // are reloaded and the screen is left, one step or, marked notPopBack, to the first screen.
    void leavingOrDeletingAGroup_data()
    {
        // notPopBack is the mark handed to the screen, stackAfter the screens left once the group
        // is gone, and the last column what the owner's list holds afterwards.
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("notPopBack");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stackAfter");
        QTest::addColumn<bool>("ownerStillListsIt");
        const QString ownerTitle = "Inhaber der Gruppe - Gruppe löschen";
        const QString ownerMessage = "Möchten Sie die Gruppe wirklich löschen? Die Gruppe wird für andere Spieler nicht mehr spielbar sein!";
        const QString memberTitle = "Teilnehmer der Gruppe - austreten";
        const QString memberMessage = "Möchten Sie wirklich aus der Gruppe austreten? Ihre Spielstände werden aus der Gruppe gelöscht!";
        // Deleting removes the group for its owner too. When a member leaves, as in the rows
        // below, the owner still has it.
        QTest::newRow("owner deletes") << "owner" << false << ownerTitle << ownerMessage
                                       << QStringList{"HomeView", "HighscoreGroupSelectView"} << false;
        QTest::newRow("member leaves") << "member" << false << memberTitle << memberMessage
                                       << QStringList{"HomeView", "HighscoreGroupSelectView"} << true;
        // With the mark the screen does not go back to the one below it but down to the first, so
        // the selection and the join screen are gone from the stack as well.
        QTest::newRow("member leaves a group opened after joining")
            << "member" << true << memberTitle << memberMessage << QStringList{"HomeView"} << true;
    }
    void leavingOrDeletingAGroup()
    {
        QFETCH(QString, who);
        QFETCH(bool, notPopBack);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, stackAfter);
        QFETCH(bool, ownerStillListsIt);
        startQuiz();
        const QString owner = newPlayer();
        HighscoreGroupRecord group = createGroup(owner, "Skatrunde");
        const QString member = newPlayer();
        join(member, group.code);
        const QString player = who == "owner" ? owner : member;
        // Creating the member left that uid in the model; for the owner's row it has to be set
        // back, since the screen decides by the current player which question to ask.
        quiz->model().setUid(player);
        loadGroups(player);
        // Makes sure the group is listed beforehand; otherwise its absence at the end would prove
        // nothing.
        QVERIFY(groupTitles().contains("Skatrunde"));
        // Set on the local record, from which it reaches the screen through toMap().
        group.notPopBack = notPopBack;
        // Opened from the selection, or (marked) after the group was joined.
        HighscoreView *view = open(group.toMap(), notPopBack ? QStringList{"HomeView", "HighscoreGroupSelectView", "JoinGroupView"}
                                                             : QStringList{"HomeView", "HighscoreGroupSelectView"});
        QVERIFY(view);
        QVERIFY(view->optOutVisible());

        view->onOptOut();
        // value(0) gives null for an empty list, so a missing popup ends in the failed check below
        // and not in an access out of range.
        auto *confirm = qobject_cast<ConfirmMsg *>(navigator->popups().value(0));
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), title);
        QCOMPARE(confirm->message(), message);
        QCOMPARE(confirm->okLabel(), "Ja");
        QCOMPARE(confirm->cancelLabel(), "Nein");
        QVERIFY(navigator->modalPopupOpen());
        confirm->onOkButton();
        // The question closes at once, while the request it started is still under way; the screen
        // itself is left later.
        QVERIFY(navigator->popups().isEmpty());
        // The screen stays until the request and the reload of the groups have finished. The old
        // pointer is merely compared here, not dereferenced, as the view may be gone by then.
        QTRY_VERIFY_WITH_TIMEOUT(navigator->activeView() != view, 10000);
        QCOMPARE(stack(), stackAfter);
        // Checked without another load, so it shows that the screen itself refreshed the model's
        // list.
        QVERIFY(!groupTitles().contains("Skatrunde"));

        // Replaces the player's list with the owner's, to see the effect of the same request from
        // the other side.
        loadGroups(owner);
        QCOMPARE(groupTitles().contains("Skatrunde"), ownerStillListsIt);
    }

    // "Nein" closes the question and leaves the group and the screen as they were.
    void noKeepsTheGroup()
    {
        startQuiz();
        const QString owner = newPlayer();
        const HighscoreGroupRecord group = createGroup(owner, "Skatrunde");
        loadGroups(owner);
        HighscoreView *view = open(group.toMap());
        QVERIFY(view);
        view->onOptOut();
        auto *confirm = qobject_cast<ConfirmMsg *>(navigator->popups().value(0));
        QVERIFY(confirm);
        confirm->onCancelButton();
        QVERIFY(navigator->popups().isEmpty());
        // Gives anything the button might have set off a chance to run before the stack and the
        // group are checked.
        QCoreApplication::processEvents();
        QCOMPARE(navigator->activeView(), view);
        // Asks the back end again, because the model's list would still show the group if it had
        // been deleted on the server alone.
        loadGroups(owner);
        QVERIFY(groupTitles().contains("Skatrunde"));
    }

    // Back goes one step, or, with the group marked notPopBack in the data or on the same group in the
    // model's list, through the first screen to the group selection.
    void backStep_data()
    {
        // inData marks the map the screen is opened with, inList the group of the same id in the
        // model. The column shown holds the screens that become active in turn during the step
        // back, not just the last one.
        QTest::addColumn<bool>("inData");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stackAfter");
        QTest::newRow("plain") << false << false << QStringList{"CreateGroupView"}
                               << QStringList{"HomeView", "HighscoreGroupSelectView", "CreateGroupView"};
        QTest::newRow("marked in the data") << true << true << QStringList{"HomeView", "HighscoreGroupSelectView"}
                                            << QStringList{"HomeView", "HighscoreGroupSelectView"};
        // The mark is missing from the data here, so the screen has to find it by looking up the
        // group in the model's list.
        QTest::newRow("marked on the listed group") << false << true << QStringList{"HomeView", "HighscoreGroupSelectView"}
                                                    << QStringList{"HomeView", "HighscoreGroupSelectView"};
    }
    void backStep()
    {
        QFETCH(bool, inData);
        QFETCH(bool, inList);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stackAfter);
        startQuiz();
        const QString owner = newPlayer();
        HighscoreGroupRecord group = createGroup(owner, "Skatrunde");
        loadGroups(owner);
        QList<HighscoreGroupRecord> list = quiz->model().highscoreGroupsList();
        // Works on a copy of the list, which is handed back to the model below. Groups with
        // another id are explicitly unmarked.
        for (HighscoreGroupRecord &listed : list)
            listed.notPopBack = inList && listed.id == group.id;
        quiz->model().setHighscoreGroupsList(list);
        group.notPopBack = inData;
        HighscoreView *view = open(group.toMap(), {"HomeView", "HighscoreGroupSelectView", "CreateGroupView"});
        QVERIFY(view);
        QStringList seen;
        // Connected after the screens have been pushed, so that seen records the step back and
        // nothing before it.
        connect(navigator.get(), &ViewNavigator::activeViewChanged, this, [&] { seen << navigator->activeViewName(); });
        // A plain QObject takes the place of the key event. The handler's accepted is kept as a
        // dynamic property; were it not set, property() would return an invalid value, which reads
        // as false.
        QObject event;
        view->onBackButton(&event);
        QVERIFY(event.property("accepted").toBool());
        QCOMPARE(seen, shown);
        QCOMPARE(stack(), stackAfter);
        view->onBackButton(); // a second tap of the screen that has left does nothing
        QCOMPARE(seen, shown);
    }

    // A group opened after its creation and then again from the selection goes back through the home
    // screen both times.
    void aGroupOpenedTwiceGoesBackThroughHome()
    {
        startQuiz();
        const QString owner = newPlayer();
        const HighscoreGroupRecord created = createGroup(owner, "Skatrunde");
        // The group is put into the model's list by hand with the mark, while created stays
        // unmarked for the second opening.
        QList<HighscoreGroupRecord> list = quiz->model().highscoreGroupsList();
        HighscoreGroupRecord marked = created;
        marked.notPopBack = true;
        list.append(marked);
        quiz->model().setHighscoreGroupsList(list);
        QStringList seen;
        connect(navigator.get(), &ViewNavigator::activeViewChanged, this, [&] { seen << navigator->activeViewName(); });

        HighscoreView *view = open(marked.toMap(), {"HomeView", "HighscoreGroupSelectView", "CreateGroupView"});
        QVERIFY(view);
        // The connection was made before the screens were pushed, so their names are dropped here.
        seen.clear();
        view->onBackButton();
        QCOMPARE(seen, (QStringList{"HomeView", "HighscoreGroupSelectView"}));

        // The selection opens the same group from its entries, which may not carry the mark.
        navigator->pushView("HighscoreView", created.toMap());
        // The first view has left the stack, so the pointer is taken anew from the navigator.
        view = qobject_cast<HighscoreView *>(navigator->activeView());
        QVERIFY(view);
        seen.clear();
        view->onBackButton();
        // Going back the first time must not use up the mark: the second opening has none in its
        // data and depends on the one in the model's list.
        QCOMPARE(seen, (QStringList{"HomeView", "HighscoreGroupSelectView"}));
        QCOMPARE(stack(), (QStringList{"HomeView", "HighscoreGroupSelectView"}));
    }

    // The code goes to the clipboard; the notice stays 500 ms, then fades out over 3000 ms with the dim
    // layer behind it, and goes.
    void copyPutsTheCodeOnTheClipboard()
    {
        startQuiz();
        const HighscoreGroupRecord group = createGroup(newPlayer(), "Skatrunde");
        QVERIFY(!group.code.isEmpty());
        // A known other text, so that a code left there earlier cannot be taken for the result of
        // this copy.
        QGuiApplication::clipboard()->setText("vorher");
        HighscoreView *view = open(group.toMap());
        QVERIFY(view);
        QVERIFY(view->codeRowVisible());
        QCOMPARE(view->code(), group.code);

        view->onCopyCode();
        QCOMPARE(QGuiApplication::clipboard()->text(), group.code);
        QCOMPARE(navigator->popups().size(), 1);
        auto *notice = qobject_cast<AlertMsg *>(navigator->popups().value(0));
        QVERIFY(notice);
        QCOMPARE(notice->title(), "Code");
        QCOMPARE(notice->message(), "Code wurde kopiert");
        // Without a button the notice cannot be confirmed; it goes by itself, as the clock steps
        // below follow.
        QVERIFY(!notice->buttonVisible());
        QVERIFY(navigator->modalPopupOpen());
        view->onCopyCode(); // no second notice while the first is shown
        QCOMPARE(navigator->popups().size(), 1);

        Clock &clock = quiz->platform().clock();
        // The dim layer behind the notice fades with it.
        clock.advance(500);
        // At 500 ms the waiting time is just over and the fade has not yet taken anything away.
        QCOMPARE(notice->opacity(), 1.0);
        QCOMPARE(navigator->dimOpacity(), 1.0);
        // 2000 ms in all, so 1500 of the 3000 ms of fading are over: about 0.5 for the notice and
        // the dim layer alike.
        clock.advance(1500);
        QVERIFY(notice->opacity() > 0.45 && notice->opacity() < 0.55);
        QVERIFY(navigator->dimOpacity() > 0.45 && navigator->dimOpacity() < 0.55);
        // 3490 ms in all, just before the end at 3500, so the notice still exists. The next 20 ms
        // pass the end and remove it.
        clock.advance(1490);
        QCOMPARE(navigator->popups().size(), 1);
        clock.advance(20);
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(navigator->dimOpacity(), 0.0);
        QCOMPARE(navigator->activeView(), view);
    }

    // The new game button is there exactly for playable rankings; it remembers the ranking's group and
    // starts a game.
    void newGameRemembersTheGroup_data()
    {
        // The expected group id is checked in two places, in the model and in the stored settings.
        QTest::addColumn<QString>("ranking");
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("lastGroup"); // -3: the group's own id
        QTest::newRow("group") << "group" << true << -3;
        // A game from the public ranking is remembered as -1. In the two rows without a button the
        // value stays at 0, as nothing is remembered.
        QTest::newRow("public") << "Ewiger Highscore" << true << -1;
        QTest::newRow("best games") << "Beste Spiele der letzten 7d" << false << 0;
        QTest::newRow("own games") << "own" << false << 0;
    }
    void newGameRemembersTheGroup()
    {
        QFETCH(QString, ranking);
        QFETCH(bool, button);
        QFETCH(int, lastGroup);
        startQuiz();
        // Builds a catalogue in memory with a header and 5 levels of 4 questions, 20 in all. Level
        // 3 with n = 2 gives the line x;L3-2;3;R;W1;W2;W3;EMPTY. The level is part of the question
        // text, which keeps the questions distinct.
        QString catalogue = QStringLiteral("id;frage;stufe;richtig;f1;f2;f3;hinweis\n");
        for (int level = 1; level <= 5; ++level)
            for (int n = 0; n < 4; ++n)
                catalogue += QStringLiteral("x;L%1-%2;%1;R;W1;W2;W3;EMPTY\n").arg(level).arg(n);
        // release() gives up the reader's ownership and hands the bare pointer to the model. A
        // game needs this catalogue before it can start.
        quiz->model().setDict(QuestionCatalogueReader::parsePlain(catalogue).catalogue.release());
        const HighscoreGroupRecord group = createGroup(newPlayer(), "Skatrunde");
        QVariantMap data;
        if (ranking == "group")
            data = group.toMap();
        else if (ranking == "own")
            data = {{"id", -2}, {"title", "Meine Spielstände"}};
        else
            data = {{"title", ranking}, {"isPlayable", ranking == "Ewiger Highscore"}};
        HighscoreView *view = open(data);
        QVERIFY(view);
        QCOMPARE(view->newGameButtonVisible(), button);
        // Called even where the button is hidden: the handler itself has to refuse, not just the
        // button be out of sight.
        view->onNewGame();
        QCOMPARE(navigator->activeView(), view); // the game screen comes on the next frame
        quiz->platform().clock().runDue();
        QCOMPARE(navigator->activeViewName(), button ? "GameView" : "HighscoreView");
        // The group's id is known only once the back end has created it, so the table carries -3
        // as a marker that is resolved here.
        const int expected = lastGroup == -3 ? group.id : lastGroup;
        QCOMPARE(quiz->model().lastUsedHighscoreGroupId(), expected);
        QVariant stored;
        // Reads the stored value back, since the model alone would not show that it was saved.
        // value(0) and value() by name give empty values if there is no row, and these read as 0.
        quiz->loader().dbConnection()->execute("SELECT last_highscore_group FROM settings WHERE id=1", {},
                                               [&](const SqlConnection::Result &result) { stored = result.rows.value(0).value("last_highscore_group"); });
        // First the query has to run, then its result callback may need the event loop; stored is
        // read after both.
        quiz->loader().dbConnection()->waitForIdle();
        QCoreApplication::processEvents();
        QCOMPARE(stored.toInt(), expected);
        if (button)
            QCOMPARE(quiz->model().questionNumber(), 1);
    }

    // With an overlay due, the new game waits until the overlay has been closed and has faded out.
    void aNewGameWaitsForTheAdvertisingOverlay()
    {
        // The properties turn the overlay on and set its limits so that the first new game is
        // already due one.
        startQuiz("displayAd=true\nmaxDisplayAd=2\nminDisplayAdTimeDifference=10\nadvertiseCount=2\n");
        QString catalogue = QStringLiteral("id;frage;stufe;richtig;f1;f2;f3;hinweis\n");
        for (int level = 1; level <= 5; ++level)
            for (int n = 0; n < 4; ++n)
                catalogue += QStringLiteral("x;L%1-%2;%1;R;W1;W2;W3;EMPTY\n").arg(level).arg(n);
        quiz->model().setDict(QuestionCatalogueReader::parsePlain(catalogue).catalogue.release());
        HighscoreView *view = open({{"title", "Ewiger Highscore"}, {"isPlayable", true}});
        QVERIFY(view);
        view->onNewGame();
        // The way to the overlay goes through database work and frames in turn, so both are run
        // off alternately, four times, without moving the time on.
        for (int i = 0; i < 4; ++i) {
            quiz->loader().dbConnection()->waitForIdle();
            quiz->platform().clock().runDue();
        }
        QCOMPARE(navigator->popups().size(), 1);
        auto *ad = qobject_cast<DisplayAd *>(navigator->popups().first());
        QVERIFY(ad);
        // However long the overlay stays open, the game does not start: after 2.5 seconds the
        // highscore screen is still the active one.
        quiz->platform().clock().advance(2500);
        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        // The back key goes to the overlay on top and closes it, not to the screen below. Then its
        // fade has to pass, and one more frame brings the game screen.
        navigator->backKeyPressed();
        quiz->platform().clock().advance(250);
        quiz->platform().clock().runDue();
        QCOMPARE(navigator->activeViewName(), "GameView");
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(quiz->model().questionNumber(), 1);
    }
};

// Supplies main() with an application object, which the clipboard and window cases need. The class
// with Q_OBJECT is defined in a .cpp, so its moc file has to be included after it for the slots to
// be found.
QTEST_MAIN(TestHighscoreView)
#include "tst_highscoreview.moc"
