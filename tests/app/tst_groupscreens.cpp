#include "BackendProcess.h"
#include "ClientFixture.h"
#include "TestQuiz.h"

#include "QuizMain.h"
#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/Highscore.h"
#include "component/HighscoreRows.h"
#include "component/HighscoreGroupListEntry.h"
#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "data/RandomSource.h"
#include "platform/Platform.h"
#include "platform/SoundPlayer.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreGroupHelper.h"
#include "util/HighscoreHelper.h"
#include "util/UIDHelper.h"
#include "views/CreateGroupView.h"
#include "views/HighscoreGroupSelectView.h"
#include "views/HighscoreView.h"
#include "views/HomeView.h"
#include "views/JoinGroupView.h"
#include "views/ViewRegistration.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A screen that only shows the data it was pushed with: the highscore screen and, where the real one
// would start the app over, the first screen.
class StandIn : public AbstractView
{
public:
    using AbstractView::AbstractView;
};

QStringList titles(const QList<HighscoreGroupListEntry *> &entries)
{
    QStringList result;
    for (const HighscoreGroupListEntry *entry : entries)
        result << entry->title();
    return result;
}

// The order counts: theSelectionListsThreeSections compares this list line by line with the last
// four competition entries.
const QStringList FIXED{"Ewiger Highscore", "Beste Spiele insgesamt", "Beste Spiele der letzten 7d", "Beste Spiele der letzten 24h"};
const QByteArray PROPERTIES = "deepLinkUri=allgemeinquiz\ntrackingMethod=external\ndisplayAd=false\n";
const QString JOIN_FAILED = QStringLiteral("Beitreten der Gruppe fehlgeschlagen! Möglicherweise ist der Code falsch.");
const QString NAME_TAKEN = QStringLiteral("Dieser Gruppenname ist bereits vergeben. Bitte wählen Sie einen anderen Namen.");
} // namespace

// The group selection, create and join screens on the navigator against the real back end, in mock time.
class TestGroupScreens : public QObject
{
    Q_OBJECT
private:
    // Declared before backend, so it is destroyed after it: the process never outlives the
    // directory it was given.
    QTemporaryDir serverDir;
    // Shared by all tests, so groups made in one row still exist in the next. Tests therefore use
    // a title of their own for each row and fresh players.
    std::unique_ptr<BackendProcess> backend;
    // Must outlive navigator, whose screens are created with this quiz's view context. The
    // declaration order gives that on destruction, and cleanup() keeps the same order.
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    // Looked up on each call and not stored, because aFailedRequest and the invitation test
    // replace quiz in the middle of a test.
    ModelLocator *model() { return &quiz->model(); }
    // The static cast is unchecked and relies on TestQuiz being set up with a SilentSoundPlayer.
    // The list covers the whole life of the quiz, so a test compares it with every click since its
    // init().
    QStringList played() const { return static_cast<SilentSoundPlayer &>(quiz->platform().sounds()).played(); }
    template <class T>
    T *active() const
    {
        // Gives null when the active screen is of another type, so a test can check the result to
        // learn which screen is open.
        return qobject_cast<T *>(navigator->activeView());
    }
    HighscoreGroupRecord pushedGroup() const
    {
        // Rebuilds the record from the data map the active screen was pushed with. The cast result
        // is not checked, so call it only when an AbstractView is active.
        return HighscoreGroupRecord::fromMap(qobject_cast<AbstractView *>(navigator->activeView())->data());
    }
    // Looks at the newest popup only. It gives null both when there is none and when it is not an
    // AlertMsg, so QTRY_VERIFY(dialog()) can poll it until an answer brings the dialog.
    AlertMsg *dialog() const { return navigator->popups().isEmpty() ? nullptr : qobject_cast<AlertMsg *>(navigator->popups().constLast()); }

    QStringList stack() const
    {
        // Names run from the bottom of the stack to the top, so the first screen comes first, as
        // in "HomeView", "HighscoreGroupSelectView".
        QStringList names;
        for (const ViewNavigator::Entry &entry : navigator->entries())
            names << entry.name;
        return names;
    }
    // Taps the selection's line of the group titled title.
    void openFromTheSelection(const QString &title)
    {
        // A failed QVERIFY returns from this helper only and the calling test goes on, so callers
        // check afterwards that the ranking or its view is really active.
        auto *selection = active<HighscoreGroupSelectView>();
        QVERIFY(selection);
        // Held in a local list so that begin() and end() belong to the same list and line stays
        // valid until the tap.
        const QList<HighscoreGroupListEntry *> entries = selection->ownGroupsContent();
        const auto line = std::find_if(entries.begin(), entries.end(), [&](const HighscoreGroupListEntry *e) { return e->title() == title; });
        // On a miss the failure message lists the titles that were there, which shows whether the
        // group was absent or only named differently.
        QVERIFY2(line != entries.end(), qPrintable(titles(entries).join(", ")));
        (*line)->tap();
    }
    // Waits for the ranking of the highscore screen, then runs the frame after its answer and the fade.
    void waitForRanking(const HighscoreView *view)
    {
        // Loading ends with a real answer from the back end, so this waits in real time, up to 10
        // seconds. Only then is the mock clock moved, since advancing it earlier would run no
        // frame that depends on the answer.
        QTRY_VERIFY_WITH_TIMEOUT(!view->highscore()->loading(), 10000);
        quiz->platform().clock().advance(300);
    }
    // A fresh player of the back end, whose uid the model then holds.
    QString newPlayer() { return ::newPlayer(*quiz); }
    // The :: is needed because this member hides the free function of the same name; without it
    // the call would find only the member. joinGroup below has a name of its own and needs none.
    HighscoreGroupRecord createGroup(const QString &uid, const QString &title) { return ::createGroup(*quiz, uid, title); }
    void join(const QString &uid, const QString &code) { joinGroup(*quiz, uid, code); }
    // The model's list as the home screen loads it.
    void loadGroups()
    {
        // The helper is local, so settle has to finish before it goes out of scope. Both callbacks
        // are empty because the tests read the outcome from the model's list.
        HighscoreGroupHelper helper(quiz->model(), quiz->loader());
        helper.loadAllHighscoreGroupsForUid(model()->uid(), {}, {});
        settle(*quiz, helper);
    }
    // A competition group of the back end, listed, and released when playable.
    int competition(const QString &title, bool playable)
    {
        // Takes the fourth word of the command's output as the id, since section counts from 0:
        // from "a b c 17" it would take "17". The text form is passed on to the release command,
        // and toInt gives 0 if the word is no number.
        const QString id = QString::fromUtf8(backend->admin({"group", "add", "allgemeinwissen", title})).section(' ', 3, 3);
        if (playable)
            backend->admin({"group", "release", id});
        return id.toInt();
    }
    // The screens of the app on a fresh navigator over a stand-in first screen; the screens named in
    // standIns (by default also the highscore screen) are stand-ins too.
    void startScreens(const QString &first = QStringLiteral("HighscoreGroupSelectView"),
                      const QStringList &standIns = {QStringLiteral("HomeView"), QStringLiteral("HighscoreView")})
    {
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        for (const QString &name : standIns)
            navigator->registerView(name, QUrl(), [context = quiz->viewContext()] { return new StandIn(context); });
        // Two pushes, so every test that starts here begins at depth 2 with HomeView at the
        // bottom. Tests that count depth or go back rely on this.
        navigator->pushView(QStringLiteral("HomeView"));
        navigator->pushView(first);
    }
    // Types text into the screen's field as a player does: focus in, text, focus out.
    static void type(GroupFormView *view, const QString &text)
    {
        // built() comes first, as the field has to be set up before it takes focus. Tests for an
        // untouched field call built() alone and leave out the rest.
        view->field()->built();
        view->field()->focusIn();
        view->field()->setText(text);
        view->field()->focusOut();
    }

    // One row for each form screen, named by its column "screen".
    static void bothForms()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("create") << "CreateGroupView";
        QTest::newRow("join") << "JoinGroupView";
    }

private slots:
    void initTestCase()
    {
        backend = std::make_unique<BackendProcess>(serverDir.path());
        // Port 0 means the back end did not come up. A failure in initTestCase makes Qt Test skip
        // all the test functions, so none of them runs into a dead server.
        QVERIFY(backend->port() != 0);
    }
    void init()
    {
        // Qt Test calls init() before each data row, so the click list, the model and the clock
        // start afresh every time.
        quiz = std::make_unique<TestQuiz>();
        startQuizAgainst(*quiz, backend->base(), PROPERTIES);
    }
    void cleanup()
    {
        // The navigator goes first because its screens still use the quiz's context.
        navigator.reset();
        quiz.reset();
    }
    // Ends the process here, before serverDir is removed together with the test object.
    void cleanupTestCase() { backend.reset(); }

    // Competition groups and the fixed rankings first, then the player's own and joined groups, then
    // the own games; the line "no own groups" exactly when the middle section is empty.
    void theSelectionListsThreeSections_data()
    {
        QTest::addColumn<bool>("withOwnGroups");
        QTest::newRow("own and joined groups") << true;
        QTest::newRow("no own groups") << false;
    }
    void theSelectionListsThreeSections()
    {
        QFETCH(bool, withOwnGroups);
        // The first three characters of the row name, "own" or "no ", keep the titles of the two
        // rows apart on the shared back end, as in "Gewinnspiel frei own".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(3);
        const QString released = QStringLiteral("Gewinnspiel frei ") + tag;
        const QString waiting = QStringLiteral("Gewinnspiel bald ") + tag;
        competition(released, true);
        competition(waiting, false);
        const QString uid = newPlayer();
        QStringList own;
        if (withOwnGroups) {
            const HighscoreGroupRecord other = createGroup(newPlayer(), QStringLiteral("Nachbarn ") + tag);
            // The call to newPlayer() for the neighbour left that player's uid in the model.
            // Without this line loadGroups() would fetch the neighbour's list instead of the one
            // under test.
            model()->setUid(uid);
            createGroup(uid, QStringLiteral("Kegelclub ") + tag);
            join(uid, other.code);
            own = QStringList{QStringLiteral("Kegelclub ") + tag, QStringLiteral("Nachbarn ") + tag};
        }
        // Has to come before startScreens, because the selection builds its sections from the
        // model's list.
        loadGroups();
        startScreens();
        auto *view = active<HighscoreGroupSelectView>();
        QVERIFY(view);

        const QStringList competitionTitles = titles(view->competitionContent());
        QVERIFY(competitionTitles.contains(released));
        QVERIFY(competitionTitles.contains(waiting)); // listed before it is released
        // Competitions from an earlier row may also be listed, so only the tail is compared
        // exactly. With six titles, mid(2) leaves the entries at index 2 to 5.
        QCOMPARE(competitionTitles.mid(competitionTitles.size() - 4), FIXED);
        QStringList ownTitles = titles(view->ownGroupsContent());
        // The order within the middle section is not part of this test. Sorting puts the titles in
        // the order of own, where "Kegelclub" comes before "Nachbarn".
        ownTitles.sort();
        QCOMPARE(ownTitles, own);
        QCOMPARE(titles(view->ownContent()), QStringList{"Meine Spielstände"});
        QCOMPARE(view->ownContent().first()->highscoreGroup().id, -2);
        QCOMPARE(view->emptyOwnGroupsMessageVisible(), !withOwnGroups);
    }

    // The list shows on the frame after it was built and fades in over 250 ms.
    void theListFadesIn()
    {
        startScreens();
        auto *view = active<HighscoreGroupSelectView>();
        QVERIFY(!view->listVisible());
        quiz->platform().clock().runDue();
        QVERIFY(view->listVisible());
        QCOMPARE(view->listOpacity(), 0.0);
        // The fade is linear: 128 of 250 ms gives 128 / 250 = 0.512.
        quiz->platform().clock().advance(128);
        QVERIFY(qAbs(view->listOpacity() - 0.512) < 0.001);
        // 128 + 121 = 249 ms, one short of the end, where the opacity is 0.996. The next single
        // millisecond must bring it to exactly 1.
        quiz->platform().clock().advance(121);
        QVERIFY(view->listOpacity() < 1);
        quiz->platform().clock().advance(1);
        QCOMPARE(view->listOpacity(), 1.0);
    }

    void anEmptyModelListBuildsNothing()
    {
        model()->setHighscoreGroupsList({});
        startScreens();
        auto *view = active<HighscoreGroupSelectView>();
        // Longer than the first frame and the 250 ms fade together, so a list that is still hidden
        // now was not merely checked too early.
        quiz->platform().clock().advance(300);
        QVERIFY(!view->listVisible());
        QVERIFY(view->competitionContent().isEmpty());
        QVERIFY(view->ownContent().isEmpty());
    }

    // A line opens the highscore screen with its own record; the buttons open the create and join screens.
    void linesAndButtonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("id");
        // The tap column holds either the title of a line or one of the words "create" and "join"
        // for the buttons. An empty title means that the opened screen must get no data, and the
        // id is then ignored.
        QTest::newRow("public ranking") << "Ewiger Highscore" << "HighscoreView" << "Ewiger Highscore" << 0;
        QTest::newRow("own games") << "Meine Spielstände" << "HighscoreView" << "Meine Spielstände" << -2;
        QTest::newRow("create") << "create" << "CreateGroupView" << "" << 0;
        QTest::newRow("join") << "join" << "JoinGroupView" << "" << 0;
    }
    void linesAndButtonsOpenTheirScreens()
    {
        QFETCH(QString, tap);
        QFETCH(QString, opened);
        QFETCH(QString, title);
        QFETCH(int, id);
        startScreens();
        auto *view = active<HighscoreGroupSelectView>();
        // Stands in for the event object a tap hands over. The handler marks it through the
        // dynamic property "accepted"; if it did not, property() would return an invalid variant
        // and toBool() would be false.
        QObject event;
        if (tap == "create") {
            view->onCreate(&event);
        } else if (tap == "join") {
            view->onJoin(&event);
        } else {
            for (HighscoreGroupListEntry *entry : view->competitionContent() + view->ownContent())
                if (entry->title() == tap)
                    entry->tap();
        }
        QCOMPARE(navigator->activeViewName(), opened);
        QCOMPARE(played(), QStringList{"click"});
        if (!title.isEmpty()) {
            QCOMPARE(pushedGroup().title, title);
            QCOMPARE(pushedGroup().id, id);
        } else {
            QVERIFY(event.property("accepted").toBool());
            QVERIFY(qobject_cast<AbstractView *>(navigator->activeView())->data().isEmpty());
        }
    }

    // A created group opens its ranking, marked notPopBack on the very record of the model's list; back
    // at the selection (rebuilt from that list) the group is listed, and opened from there it still
    // carries the mark.
    void aCreatedGroupOpensItsRankingAndIsListedOnReturn()
    {
        const QString uid = newPlayer();
        startScreens();
        active<HighscoreGroupSelectView>()->onCreate();
        auto *create = active<CreateGroupView>();
        QVERIFY(create);
        type(create, QStringLiteral("Die Äffchen & Co"));
        create->onSubmit();
        // The ranking opens only once the back end has confirmed the group, so this polls instead
        // of comparing at once.
        QTRY_COMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));

        const QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
        // A fresh model holds four records, the number aTakenNameGetsAProposal still finds after a
        // refused creation. The new group is appended as the fifth, which is why last() finds it.
        QCOMPARE(groups.size(), 5);
        const HighscoreGroupRecord listed = groups.last();
        QCOMPARE(listed.title, QStringLiteral("Die Äffchen & Co"));
        QCOMPARE(listed.quizUid, uid);
        QCOMPARE(listed.code.size(), 6);
        QVERIFY(listed.notPopBack);
        QCOMPARE(pushedGroup(), listed);

        // The stack is home, selection, create, ranking. The first pop uncovers the create screen
        // and the second the selection.
        navigator->popView();
        navigator->popView();
        auto *selection = active<HighscoreGroupSelectView>();
        QVERIFY(selection);
        QCOMPARE(titles(selection->ownGroupsContent()), QStringList{"Die Äffchen & Co"});
        QVERIFY(!selection->emptyOwnGroupsMessageVisible());
        selection->ownGroupsContent().first()->tap();
        QCOMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));
        QVERIFY(pushedGroup().notPopBack);
        QCOMPARE(pushedGroup(), listed);
    }

    // A taken name: the service's message in a dialog, and the name's first 9 characters followed by a
    // number from 0 to 999 as a proposal in the field.
    void aTakenNameGetsAProposal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("shorter than 9") << "Skat" << "Skat";
        QTest::newRow("exactly 9") << "Wanderers" << "Wanderers";
        QTest::newRow("longer than 9") << "Kegelfreunde Nord" << "Kegelfreu";
    }
    void aTakenNameGetsAProposal()
    {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        // Another player takes the name first; the newPlayer() call after it makes a fresh one who
        // then asks for the same name.
        createGroup(newPlayer(), name);
        newPlayer();
        startScreens(QStringLiteral("CreateGroupView"));
        auto *create = active<CreateGroupView>();
        // Typed in capitals, so "SKAT" must clash with the existing "Skat". It also shows that the
        // proposal is built from the typed text and not from the stored name.
        type(create, name.toUpper());
        // Counted just before the submit, so the check for draws + 1 shows that the proposal takes
        // exactly one random number.
        const qint64 draws = quiz->random().drawCount();
        create->onSubmit();
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->title(), QStringLiteral("Fehler"));
        QCOMPARE(dialog()->message(), NAME_TAKEN);
        QVERIFY(navigator->modalPopupOpen());
        // The lazy first group leaves all the trailing digits to the second, as the names contain
        // none themselves: "KEGELFREU512" splits into "KEGELFREU" and "512".
        const QRegularExpressionMatch proposal = QRegularExpression(QStringLiteral("^(.*?)(\\d{1,3})$")).match(create->field()->text());
        QVERIFY2(proposal.hasMatch(), qPrintable(create->field()->text()));
        QCOMPARE(proposal.captured(1), prefix.toUpper());
        QCOMPARE(quiz->random().drawCount(), draws + 1);

        dialog()->onOkButton();
        QVERIFY(navigator->popups().isEmpty());
        // One click comes from the submit and one from the dialog's OK button.
        QCOMPARE(played(), (QStringList{"click", "click"}));
        QCOMPARE(navigator->activeViewName(), QStringLiteral("CreateGroupView"));
        QCOMPARE(model()->highscoreGroupsList().size(), 4);
    }

    // Another refusal shows its message without a proposal.
    void aRefusedNameKeepsTheField()
    {
        newPlayer();
        startScreens(QStringLiteral("CreateGroupView"));
        auto *create = active<CreateGroupView>();
        // The back end refuses a name of 41 characters. Its wording is not fixed here, only that
        // there is some message and that the field is left alone.
        const QString tooLong(41, QLatin1Char('x'));
        type(create, tooLong);
        create->onSubmit();
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->title(), QStringLiteral("Fehler"));
        QVERIFY(!dialog()->message().isEmpty());
        QCOMPARE(create->field()->text(), tooLong);
    }

    // A creation past the back end's limits: its message "zu viele Gruppen" in the dialog, and the name
    // stays as typed (no proposal: the name is not what was refused), so it can be sent again later.
    void aCreationPastTheLimitsShowsTheServicesMessage()
    {
        QTemporaryDir strictDir;
        BackendProcess strict(strictDir.path(), {QStringLiteral("QUIZ_GROUPS_OWNED_PER_UID=1")});
        QVERIFY(strict.port() != 0);
        quiz = std::make_unique<TestQuiz>();
        startQuizAgainst(*quiz, strict.base(), PROPERTIES);
        QVERIFY(!createGroup(newPlayer(), QStringLiteral("Die Erste")).code.isEmpty());
        startScreens(QStringLiteral("CreateGroupView"));
        auto *create = active<CreateGroupView>();
        type(create, QStringLiteral("Die Zweite"));
        const qint64 draws = quiz->random().drawCount();
        create->onSubmit();
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->title(), QStringLiteral("Fehler"));
        QCOMPARE(dialog()->message(), QStringLiteral("Sie haben zu viele Gruppen erstellt. Bitte später nochmal versuchen."));
        QVERIFY(navigator->modalPopupOpen());
        QCOMPARE(create->field()->text(), QStringLiteral("Die Zweite"));
        QCOMPARE(quiz->random().drawCount(), draws);
        dialog()->onOkButton();
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(navigator->activeViewName(), QStringLiteral("CreateGroupView"));
        QCOMPARE(model()->highscoreGroupsList().size(), 4);
        navigator.reset(); // the screens go before the back end they asked
        quiz.reset();
    }

    // Nothing is sent for a field that shows its placeholder or is empty, also when the player typed
    // exactly the placeholder.
    void anEmptyNameSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        // "-" is a marker and never typed: the field is only built. The empty string does go
        // through type(), which covers a field that was entered and left blank.
        QTest::newRow("untouched") << "-";
        QTest::newRow("emptied") << "";
        QTest::newRow("typed the placeholder") << "Name der Gruppe";
    }
    void anEmptyNameSendsNothing()
    {
        QFETCH(QString, typed);
        newPlayer();
        startScreens(QStringLiteral("CreateGroupView"));
        auto *create = active<CreateGroupView>();
        if (typed == "-")
            create->field()->built();
        else
            type(create, typed);
        QObject event;
        create->onSubmit(&event);
        QVERIFY(event.property("accepted").toBool());
        QCOMPARE(played(), QStringList{"click"});
        // Requests are ServiceClient children of the screen while they run, as aFailedRequest also
        // relies on. Finding none straight after the submit means nothing was started.
        QVERIFY(create->findChildren<ServiceClient *>().isEmpty()); // no request on its way
        loadGroups();
        const QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
        // Leaves out the fixed rankings, whose ids are not positive, and the competitions, which
        // are flagged. What remains would be a group of the player.
        QVERIFY(std::none_of(groups.begin(), groups.end(), [](const HighscoreGroupRecord &g) { return g.id > 0 && !g.isCompetition; }));
        QVERIFY(navigator->popups().isEmpty());
    }

    // Every failure of a join shows the one message; the field keeps what it held.
    void aFailedJoinKeepsTheCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("wrong code") << "ZZZZ22";
        QTest::newRow("untouched: the placeholder is sent") << "-";
    }
    void aFailedJoinKeepsTheCode()
    {
        QFETCH(QString, typed);
        newPlayer();
        startScreens(QStringLiteral("JoinGroupView"));
        auto *joinView = active<JoinGroupView>();
        if (typed == "-")
            joinView->field()->built();
        else
            type(joinView, typed);
        // Read before the submit, so that the later comparison shows the failure did not change
        // it.
        const QString shown = joinView->field()->text();
        joinView->onSubmit();
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->title(), QStringLiteral("Fehler"));
        QCOMPARE(dialog()->message(), JOIN_FAILED);
        QCOMPARE(joinView->field()->text(), shown);
        QCOMPARE(shown, typed == "-" ? QStringLiteral("Code der Gruppe") : typed);
        dialog()->onOkButton();
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(navigator->activeViewName(), QStringLiteral("JoinGroupView"));
    }

    // Without a connection a creation shows nothing and can be sent again; a join shows its one message.
    void aFailedRequest_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("message");
        // An empty message means that no dialog may appear.
        QTest::newRow("create") << "CreateGroupView" << "";
        QTest::newRow("join") << "JoinGroupView" << JOIN_FAILED;
    }
    void aFailedRequest()
    {
        QFETCH(QString, screen);
        QFETCH(QString, message);
        // Replaces the quiz made by init(). This is possible here because no navigator exists yet
        // whose screens would use the old one.
        quiz = std::make_unique<TestQuiz>();
        // Nothing is expected to listen on this local port, so requests fail at once. For the same
        // reason the uid is set by hand below: no back end could issue one.
        startQuizAgainst(*quiz, QStringLiteral("http://127.0.0.1:1"), PROPERTIES);
        model()->setUid(QStringLiteral("u-offline"));
        startScreens(screen);
        auto *view = qobject_cast<GroupFormView *>(navigator->activeView());
        type(view, QStringLiteral("Stammtisch"));
        // The second round shows that a failed request does not leave the form blocked. With a
        // join, the dialog is closed first so that the next one is again the newest popup.
        for (int press = 1; press <= 2; ++press) {
            view->onSubmit();
            QVERIFY(!view->findChildren<ServiceClient *>().isEmpty());
            QTRY_VERIFY(view->findChildren<ServiceClient *>().isEmpty()); // answered and freed
            QCOMPARE(navigator->activeViewName(), screen);
            QCOMPARE(view->field()->text(), QStringLiteral("Stammtisch"));
            if (message.isEmpty()) {
                QVERIFY(navigator->popups().isEmpty());
            } else {
                QVERIFY(dialog());
                QCOMPARE(dialog()->message(), message);
                dialog()->onOkButton();
            }
        }
    }

    // A player whose first start could not fetch a uid gets one from either screen before its request
    // goes out; the group created or joined is then the new uid's at the back end.
    void aPlayerWithoutUidGetsOneFirst_data() { bothForms(); }
    void aPlayerWithoutUidGetsOneFirst()
    {
        QFETCH(QString, screen);
        const bool joining = screen == "JoinGroupView";
        const QString title = joining ? QStringLiteral("Doppelkopf Ost") : QStringLiteral("Doppelkopf West");
        const QString owner = newPlayer();
        const QString code = joining ? createGroup(owner, title).code : QString();
        model()->setUid(QString());
        startScreens(screen);
        auto *view = qobject_cast<GroupFormView *>(navigator->activeView());
        type(view, joining ? code : title);
        view->onSubmit();
        QTRY_COMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));
        const QString uid = model()->uid();
        QVERIFY(!uid.isEmpty());
        QVERIFY(uid != owner);
        const HighscoreGroupRecord shown = pushedGroup();
        QCOMPARE(shown.title, title);
        if (!joining)
            QCOMPARE(shown.quizUid, uid);
        loadGroups(); // the back end lists the group for the new uid
        const QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
        QVERIFY(std::any_of(groups.begin(), groups.end(), [&](const HighscoreGroupRecord &g) { return g.id == shown.id && g.title == title; }));
    }

    // Without a uid and without the back end, both screens say that the server cannot be reached and
    // send nothing; presses while the uid request runs start no second one. Once the back end is up,
    // the next press fetches the uid and goes through.
    void withoutUidOrBackEndTheServerIsNamed_data() { bothForms(); }
    void withoutUidOrBackEndTheServerIsNamed()
    {
        QFETCH(QString, screen);
        const bool joining = screen == "JoinGroupView";
        const quint16 port = freePort();
        QVERIFY(port != 0);
        quiz = std::make_unique<TestQuiz>();
        startQuizAgainst(*quiz, QStringLiteral("http://127.0.0.1:%1").arg(port), PROPERTIES);
        QCOMPARE(model()->uid(), QString());
        startScreens(screen);
        auto *view = qobject_cast<GroupFormView *>(navigator->activeView());
        type(view, QStringLiteral("Stammtisch"));
        view->onSubmit();
        view->onSubmit();
        QTRY_VERIFY(dialog());
        QTRY_VERIFY(QCoreApplication::instance()->findChildren<UIDHelper *>().isEmpty()); // answered and freed
        QCoreApplication::sendPostedEvents();
        QCOMPARE(navigator->popups().size(), 1);
        QCOMPARE(dialog()->title(), QStringLiteral("Fehler"));
        QCOMPARE(dialog()->message(), QStringLiteral("Keine Verbindung zum Server. Bitte später nochmal versuchen."));
        QVERIFY(view->findChildren<ServiceClient *>().isEmpty()); // no group request was made
        QCOMPARE(view->field()->text(), QStringLiteral("Stammtisch"));
        QCOMPARE(model()->uid(), QString());
        dialog()->onOkButton();
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(navigator->activeViewName(), screen);

        QTemporaryDir laterDir;
        BackendProcess later(laterDir.path(), {}, port);
        QCOMPARE(later.port(), port);
        if (joining) {
            type(view, createGroup(newPlayer(), QStringLiteral("Stammtisch")).code);
            model()->setUid(QString());
        }
        view->onSubmit();
        QTRY_COMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));
        QVERIFY(!model()->uid().isEmpty());
        QCOMPARE(pushedGroup().title, QStringLiteral("Stammtisch"));
    }

    // A join goes back to the first screen and opens the group's ranking there, without notPopBack.
    void aJoinOpensTheRankingOverTheFirstScreen()
    {
        const HighscoreGroupRecord group = createGroup(newPlayer(), QStringLiteral("Chor Am Markt"));
        newPlayer();
        startScreens(QStringLiteral("JoinGroupView"));
        auto *joinView = active<JoinGroupView>();
        // Sent in lower case, so the join must succeed whatever the case of the typed code.
        type(joinView, group.code.toLower());
        joinView->onSubmit();
        QTRY_COMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));
        // The join screen was itself at depth 2. Depth 2 with the ranking on top means it was
        // removed; a plain push would give 3.
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(navigator->entries().first().name, QStringLiteral("HomeView"));
        QCOMPARE(pushedGroup().id, group.id);
        QCOMPARE(pushedGroup().title, QStringLiteral("Chor Am Markt"));
        QVERIFY(!pushedGroup().notPopBack);
        QCOMPARE(model()->highscoreGroupsList().last(), pushedGroup());
        QCOMPARE(model()->highscoreGroupsList().size(), 5);
    }

    // An invitation link, at a cold start and in a running app: the join screen opens once, shows the
    // code, and one tap joins and opens the group's ranking on the home screen.
    void anInvitationLinkOpensTheJoinScreenOnce_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("cold start") << false;
        QTest::newRow("running app") << true;
    }
    void anInvitationLinkOpensTheJoinScreenOnce()
    {
        QFETCH(bool, running);
        HighscoreGroupRecord group;
        {
            // The group's owner plays on another device.
            TestQuiz owner;
            // A separate quiz with its own model, so the owner's uid never reaches the app under
            // test. Only the group record is carried out of this block.
            startQuizAgainst(owner, backend->base());
            UIDHelper identity(owner.model(), owner.loader());
            QString uid;
            identity.getUID([&](const QString &issued) { uid = issued; });
            settle(owner, identity);
            HighscoreGroupHelper helper(owner.model(), owner.loader());
            // The title differs by row because the back end is shared and refuses a name that is
            // taken. If no group comes back, group keeps its default and the id check below the
            // block fails.
            helper.createNewHighscoreGroup(uid, running ? QStringLiteral("Laufende") : QStringLiteral("Kaltstart"),
                                           [&](const auto &g) { group = g.value_or(HighscoreGroupRecord()); }, {});
            settle(owner, helper);
        }
        QVERIFY(group.id > 0);
        // A fresh install: the first home screen opens the database itself.
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties(BackendProcess::properties(backend->base(), PROPERTIES));
        quiz->installShippedDatabase();
        QuizMain main(quiz->services());
        // The app brings its own navigator and the member navigator stays empty here, so active(),
        // dialog() and pushedGroup() cannot be used in this test.
        ViewNavigator *appNavigator = main.navigator();
        appNavigator->registerView(QStringLiteral("HighscoreView"), QUrl(), [context = quiz->viewContext()] { return new StandIn(context); });
        const QString link = QStringLiteral("allgemeinquiz://data?code=") + group.code;
        // A cold start gets the link as a start argument; in the running row it is handed to
        // onInvoke once the home screen has loaded its settings.
        main.start(running ? QStringList() : QStringList{link});
        auto *home = qobject_cast<HomeView *>(appNavigator->activeView());
        QVERIFY(home);
        home->creationComplete();
        if (running) {
            QTRY_VERIFY(home->isLoadSettingsDone());
            QCOMPARE(appNavigator->activeViewName(), QStringLiteral("HomeView"));
            main.onInvoke({link});
            // The running app opens the link 2500 ms after the call: at 2499 ms home is still
            // active, and one more millisecond brings up the join screen.
            quiz->platform().clock().advance(2499);
            QCOMPARE(appNavigator->activeViewName(), QStringLiteral("HomeView"));
            quiz->platform().clock().advance(1);
        }
        QCOMPARE(appNavigator->activeViewName(), QStringLiteral("JoinGroupView"));
        // Waits out the same delay once more. If the link were handled a second time, another join
        // screen would raise the depth to 3.
        quiz->platform().clock().advance(2500);
        QCOMPARE(appNavigator->depth(), 2);
        auto *joinView = qobject_cast<JoinGroupView *>(appNavigator->activeView());
        QCOMPARE(joinView->field()->text(), group.code);
        joinView->field()->built();
        QCOMPARE(joinView->field()->opacity(), 1.0);

        // A fresh install gets its uid from the back end in real time, and the join needs one, so
        // the submit waits for it.
        QTRY_VERIFY(!model()->uid().isEmpty());
        joinView->onSubmit();
        QTRY_COMPARE(appNavigator->activeViewName(), QStringLiteral("HighscoreView"));
        QCOMPARE(appNavigator->entries().first().name, QStringLiteral("HomeView"));
        QCOMPARE(appNavigator->depth(), 2);
        QCOMPARE(qobject_cast<AbstractView *>(appNavigator->activeView())->data().value("id").toInt(), group.id);
    }

    // The real highscore screen opened by a creation is marked notPopBack: back goes through the home
    // screen to the selection, and so does back from the same group opened again from the selection.
    // Opened by a join it sits on the home screen, and back leads there.
    void theRankingOfACreatedOrJoinedGroup_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("backShows");
        QTest::addColumn<QStringList>("stackAfter");
        QTest::addColumn<bool>("openAgain");
        // A new group has no scores yet, so no lines are expected. The joined one shows the score
        // its founder submits below, 12400 written as "12.400".
        QTest::newRow("created") << "CreateGroupView" << "Turnverein Süd" << QStringList{}
                                 << QStringList{"HomeView", "HighscoreGroupSelectView"}
                                 << QStringList{"HomeView", "HighscoreGroupSelectView"} << true;
        QTest::newRow("joined") << "JoinGroupView" << "Lesekreis Ost" << QStringList{"1. Anna, 12.400 Punkte"}
                                << QStringList{"HomeView"} << QStringList{"HomeView"} << false;
    }
    void theRankingOfACreatedOrJoinedGroup()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, backShows);
        QFETCH(QStringList, stackAfter);
        QFETCH(bool, openAgain);
        QString typed = title;
        if (screen == "JoinGroupView") {
            const QString anna = newPlayer();
            const HighscoreGroupRecord group = createGroup(anna, title);
            HighscoreHelper scores(quiz->model(), quiz->loader());
            // Stored under the group while Anna's uid is current. QFAIL inside the callback leaves
            // only the callback, but it still marks the test as failed.
            scores.saveHighscore(12400, anna, QStringLiteral("Anna"), {}, [] { QFAIL("submission failed"); }, {}, group);
            settle(*quiz, scores);
            typed = group.code;
        }
        newPlayer();
        model()->setUpdateDone(true);
        startScreens(QStringLiteral("HighscoreGroupSelectView"), {QStringLiteral("HomeView")});
        navigator->pushView(screen);
        auto *form = qobject_cast<GroupFormView *>(navigator->activeView());
        QVERIFY(form);
        type(form, typed);
        form->onSubmit();
        QTRY_COMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));
        QStringList seen;
        connect(navigator.get(), &ViewNavigator::activeViewChanged, this, [&] { seen << navigator->activeViewName(); });

        for (int opened = 1; opened <= (openAgain ? 2 : 1); ++opened) {
            HighscoreView *view = active<HighscoreView>();
            QVERIFY(view);
            waitForRanking(view);
            QCOMPARE(view->title(), title);
            QVERIFY(view->codeRowVisible());
            QVERIFY(!view->highscore()->errorVisible());
            const HighscoreRows *rows = view->highscore()->rows();
            QStringList shown;
            for (int i = 0; i < rows->rowCount(); ++i)
                shown << rows->data(rows->index(i), HighscoreRows::SpokenRole).toString();
            QCOMPARE(shown, lines);
            // Opening the group again from the selection also records a change, so the list is
            // emptied right before the back button and holds only the screens that button shows.
            seen.clear();
            QObject event;
            view->onBackButton(&event);
            QVERIFY(event.property("accepted").toBool());
            // seen is the sequence of screens that became active, while the stack is where it
            // ends. For a created group, home has to show up first although the selection ends on
            // top.
            QCOMPARE(seen, backShows);
            QCOMPARE(stack(), stackAfter);
            // Skipped after the last round, so the test ends on the screen that the back button
            // led to.
            if (opened < (openAgain ? 2 : 1)) {
                openFromTheSelection(title);
                QCOMPARE(navigator->activeViewName(), QStringLiteral("HighscoreView"));
            }
        }
    }

    // The owner deletes or a member leaves a group from its ranking opened from the selection: the
    // selection shown afterwards no longer lists it.
    void aGroupLeftFromItsRankingLeavesTheSelection_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner deletes") << true;
        QTest::newRow("member leaves") << false;
    }
    void aGroupLeftFromItsRankingLeavesTheSelection()
    {
        QFETCH(bool, owner);
        const QString title = owner ? QStringLiteral("Zu löschen") : QStringLiteral("Zu verlassen");
        const QString founder = newPlayer();
        const HighscoreGroupRecord group = createGroup(founder, title);
        // Makes the new member the model's current player, so loadGroups() fetches the member's
        // list. In the owner row the founder is still current.
        if (!owner)
            join(newPlayer(), group.code);
        loadGroups();
        model()->setUpdateDone(true);
        startScreens(QStringLiteral("HighscoreGroupSelectView"), {QStringLiteral("HomeView")});
        openFromTheSelection(title);
        HighscoreView *view = active<HighscoreView>();
        QVERIFY(view);
        waitForRanking(view);
        QCOMPARE(view->isOwner(), owner);
        view->onOptOut();
        // value(0) gives null for an empty list, where first() would not be allowed, so a missing
        // popup ends in a failed check.
        auto *confirm = qobject_cast<ConfirmMsg *>(navigator->popups().value(0));
        QVERIFY(confirm);
        confirm->onOkButton();
        // The old view is compared by address only and not used again, since leaving the group
        // takes it off the stack.
        QTRY_VERIFY_WITH_TIMEOUT(navigator->activeView() != view, 10000);
        QCOMPARE(stack(), (QStringList{"HomeView", "HighscoreGroupSelectView"}));
        auto *selection = active<HighscoreGroupSelectView>();
        QVERIFY(selection);
        QCOMPARE(titles(selection->ownGroupsContent()), QStringList());
        QVERIFY(selection->emptyOwnGroupsMessageVisible());
    }

    // The home screen's highscore button opens the group selection.
    void theHomeButtonOpensTheSelection()
    {
        // Set up by hand because startScreens would push a second screen on top, while this test
        // needs the real home screen alone.
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        model()->setCheckForUpdateComplete(true);
        navigator->pushView(QStringLiteral("HomeView"));
        active<HomeView>()->onHighscore();
        QCOMPARE(navigator->activeViewName(), QStringLiteral("HighscoreGroupSelectView"));
        QCOMPARE(played(), QStringList{"click"});
        QCOMPARE(navigator->depth(), 2);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGroupScreens)
#include "tst_groupscreens.moc"
