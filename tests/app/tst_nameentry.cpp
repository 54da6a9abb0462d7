#include "BackendProcess.h"
#include "ClientFixture.h"
#include "FixedAnswerServer.h"
#include "GameFixture.h"
#include "ReplyDroppingProxy.h"
#include "TestQuiz.h"

#include "component/ConfirmMsg.h"
#include "component/DropDownList.h"
#include "component/OrvoInput.h"
#include "component/ShakeEffect.h"
#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "data/RandomSource.h"
#include "platform/Platform.h"
#include "platform/SoftKeyboard.h"
#include "platform/SoundPlayer.h"
#include "platform/SqlConnection.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreGroupHelper.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"
#include "util/UnsentScoreSender.h"
#include "views/EnterNameView.h"
#include "views/GameView.h"
#include "views/HighscoreView.h"
#include "views/ViewRegistration.h"
#include "views/WonView.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

namespace {
// Where the real screen would start the app over: a screen that only shows it was reached.
class StandIn : public AbstractView
{
public:
    using AbstractView::AbstractView;
};

const QString DOWN = QStringLiteral("http://127.0.0.1:1");
const QByteArray QUIET = "deepLinkUri=nameentrytest\ntrackingMethod=none\ndisplayAd=false\n";

HighscoreGroupRecord group(int id, const QString &title, bool competition, bool playable)
{
    HighscoreGroupRecord record;
    record.id = id;
    record.title = title;
    record.isCompetition = competition;
    record.isPlayable = playable;
    return record;
}
} // namespace

// The name entry after a game, on the navigator against the real back end, in mock time: what it offers,
// what it refuses on the screen, what it sends, how it answers the service, and that the score survives
// a failure.
class TestNameEntry : public QObject
{
    Q_OBJECT
private:
    // Repeats without a key and the pace between games are off, so a game counted twice would show.
    QTemporaryDir serverDir;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    ModelLocator *model() { return &quiz->model(); }
    QStringList played() const { return static_cast<SilentSoundPlayer &>(quiz->platform().sounds()).played(); }
    QString newPlayer() { return ::newPlayer(*quiz); }
    EnterNameView *view() const { return qobject_cast<EnterNameView *>(navigator->activeView()); }
    ConfirmMsg *dialog() const
    {
        return navigator->popups().isEmpty() ? nullptr : qobject_cast<ConfirmMsg *>(navigator->popups().constLast());
    }

    // The quiz started against a back end that is down, under a keyboard the test opens and closes.
    ScriptedSoftKeyboard *scriptKeyboard()
    {
        auto keyboard = std::make_unique<ScriptedSoftKeyboard>();
        ScriptedSoftKeyboard *scripted = keyboard.get();
        quiz->platform().setSoftKeyboard(std::move(keyboard));
        startQuizAgainst(*quiz, DOWN, QUIET);
        return scripted;
    }
    // A game of points has ended and its name entry opens over a stand-in first screen.
    EnterNameView *open(int points = 870)
    {
        model()->resetGame();
        model()->setPoints(points);
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        navigator->registerView(QStringLiteral("HomeView"), QUrl(), [context = quiz->viewContext()] { return new StandIn(context); });
        navigator->pushView(QStringLiteral("HomeView"));
        navigator->pushView(QStringLiteral("EnterNameView"));
        return view();
    }
    // Types text into a field as a player does: the field is drawn, focus in, text, focus out.
    static void type(OrvoInput *field, const QString &text)
    {
        field->built();
        field->focusIn();
        field->setText(text);
        field->focusOut();
    }
    // Picks the row of the drop-down with that title as a finger does.
    static void pick(EnterNameView *view, const QString &title)
    {
        DropDownList *list = view->dropDownList();
        list->toggle();
        list->pick(int(list->titles().indexOf(title)));
    }
    // Waits until the submission has been answered: another screen, a dialog, or OK enabled again.
    void waitForAnswer()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!view() || view()->okEnabled() || dialog() || !view()->cancelEnabled(), 20000);
        QCoreApplication::sendPostedEvents();
        quiz->loader().dbConnection()->waitForIdle();
    }
    HighscoreGroupRecord shownGroup() const
    {
        auto *ranking = qobject_cast<HighscoreView *>(navigator->activeView());
        return ranking ? ranking->group() : HighscoreGroupRecord();
    }
    // The player's row in a ranking (the public one, or a group's); -1 when there is none.
    int totalOf(const QString &uid, int groupId = 0)
    {
        QVariant rows;
        HighscoreHelper helper(quiz->model(), quiz->loader());
        helper.loadHighscore(uid, [&](const QVariant &list) { rows = list; }, [] { QFAIL("ranking failed"); },
                             groupId > 0 ? QVariant(groupId) : QVariant());
        settle(*quiz, helper);
        for (const HighscoreEntry &entry : HighscoreEntry::fromList(rows))
            if (entry.self)
                return entry.points;
        return -1;
    }
    QList<SqlConnection::Row> rows(const QString &sql)
    {
        QList<SqlConnection::Row> found;
        quiz->loader().dbConnection()->execute(sql, {}, [&](const SqlConnection::Result &result) { found = result.rows; });
        quiz->loader().dbConnection()->waitForIdle();
        return found;
    }
    QStringList queued()
    {
        QStringList scores;
        for (const SqlConnection::Row &row : rows("SELECT submission_key, points, name, email, highscore_group FROM unsent_score ORDER BY id"))
            scores << QStringList{row.value("submission_key").toString(), row.value("points").toString(), row.value("name").toString(),
                                  row.value("email").toString(), row.value("highscore_group").toString()}
                          .join('|');
        return scores;
    }
    int ratingEvents() const
    {
        return QSettings(quiz->storageDir() + "/rating.ini", QSettings::IniFormat).value("events", 0).toInt();
    }
    // A released competition group of the back end.
    int competition(const QString &title)
    {
        const QString id = QString::fromUtf8(backend->admin({"group", "add", "allgemeinwissen", title})).section(' ', 3, 3);
        backend->admin({"group", "release", id});
        return id.toInt();
    }
    // Another player saves a score under name.
    void takeName(const QString &name)
    {
        const QString mine = model()->uid();
        const QString other = newPlayer();
        HighscoreHelper helper(quiz->model(), quiz->loader());
        helper.saveHighscore(100, other, name, {}, [] { QFAIL("the other player's game failed"); });
        settle(*quiz, helper);
        model()->setUid(mine);
    }

private slots:
    void initTestCase()
    {
        backend = std::make_unique<BackendProcess>(serverDir.path(), QStringList{"QUIZ_REPEAT_WINDOW_MINUTES=0", "QUIZ_SECONDS_BETWEEN_GAMES=0"});
        QVERIFY(backend->port() != 0);
    }
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup()
    {
        navigator.reset();
        quiz.reset();
    }
    void cleanupTestCase() { backend.reset(); }

    // The drop-down offers the playable groups in list order; the group used last is preselected when it
    // is still offered, else the first; the message and the e-mail placeholder follow the selection.
    void theDropDownOffersThePlayableGroups_data()
    {
        QTest::addColumn<bool>("withGroups");
        QTest::addColumn<int>("lastUsed");
        QTest::addColumn<bool>("always");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("placeholder");
        const QString plain = "Bitte tragen Sie einen Benutzernamen ein, wenn Sie Ihre Punkte speichern möchten.";
        const QString withMail = "Bitte tragen Sie einen Benutzernamen und Ihre E-Mail-Adresse ein, wenn Sie Ihre Punkte speichern möchten.";
        const QString competition = "Für die Teilnahme am Gewinnspiel benötigen wir Ihre Email-Adresse, um Sie im Falle eines Gewinns "
                                    "benachrichtigen zu können.";
        QTest::newRow("last used group offered") << true << 21 << false << "Kegelclub" << plain << "E-Mail";
        QTest::newRow("last used group, always asking for the address") << true << 21 << true << "Kegelclub" << withMail << "E-Mail";
        QTest::newRow("last used group no longer playable") << true << 22 << false << "Sommer-Gewinnspiel" << competition
                                                           << "E-Mail (für Gewinnspiel)";
        QTest::newRow("public ranking used last") << true << -1 << false << "Sommer-Gewinnspiel" << competition << "E-Mail (für Gewinnspiel)";
        QTest::newRow("nothing used yet") << true << 0 << false << "Sommer-Gewinnspiel" << competition << "E-Mail (für Gewinnspiel)";
        QTest::newRow("only the fixed rankings") << false << 0 << false << "Ewiger Highscore" << plain << "E-Mail";
        QTest::newRow("only the fixed rankings, always") << false << 0 << true << "Ewiger Highscore" << withMail << "E-Mail";
    }
    void theDropDownOffersThePlayableGroups()
    {
        QFETCH(bool, withGroups);
        QFETCH(int, lastUsed);
        QFETCH(bool, always);
        QFETCH(QString, selected);
        QFETCH(QString, message);
        QFETCH(QString, placeholder);
        startQuizAgainst(*quiz, DOWN, always ? "alwaysRequestEmailEnabled=true\n" : "");
        if (withGroups)
            model()->setHighscoreGroupsList(QList<HighscoreGroupRecord>{group(11, "Sommer-Gewinnspiel", true, true),
                                                                        group(12, "Winter-Gewinnspiel", true, false),
                                                                        group(21, "Kegelclub", false, true), group(22, "Alte Runde", false, false)}
                                            + ModelLocator::fixedHighscoreGroups());
        model()->setLastUsedHighscoreGroupId(lastUsed);
        EnterNameView *entry = open();
        QVERIFY(entry);
        QCOMPARE(entry->dropDownList()->titles(),
                 withGroups ? QStringList({"Sommer-Gewinnspiel", "Kegelclub", "Ewiger Highscore"}) : QStringList{"Ewiger Highscore"});
        QCOMPARE(entry->dropDownList()->selectedTitle(), selected);
        QCOMPARE(entry->competition(), selected == "Sommer-Gewinnspiel");
        QCOMPARE(entry->message(), message);
        QCOMPARE(entry->messageColor(), QColor(0x0F2A5F));
        QCOMPARE(entry->emailField()->placeholder(), placeholder);
        QCOMPARE(entry->emailVisible(), always || entry->competition());
        QCOMPARE(entry->infoButtonVisible(), entry->competition());
    }

    // Picking another group switches the message and the placeholder; a field that shows the old
    // placeholder shows the new one.
    void aGroupChangeSwitchesMessageAndPlaceholder_data()
    {
        QTest::addColumn<bool>("always");
        QTest::addColumn<QString>("otherMessage");
        QTest::newRow("asking for the address for competitions only")
            << false << "Bitte tragen Sie einen Benutzernamen ein, wenn Sie Ihre Punkte speichern möchten.";
        QTest::newRow("always asking for the address")
            << true << "Bitte tragen Sie einen Benutzernamen und Ihre E-Mail-Adresse ein, wenn Sie Ihre Punkte speichern möchten.";
    }
    void aGroupChangeSwitchesMessageAndPlaceholder()
    {
        QFETCH(bool, always);
        QFETCH(QString, otherMessage);
        startQuizAgainst(*quiz, DOWN, always ? "alwaysRequestEmailEnabled=true\n" : "");
        model()->setHighscoreGroupsList(QList<HighscoreGroupRecord>{group(11, "Sommer-Gewinnspiel", true, true), group(21, "Kegelclub", false, true)}
                                        + ModelLocator::fixedHighscoreGroups());
        EnterNameView *entry = open();
        entry->emailField()->built();
        QCOMPARE(entry->emailField()->text(), "E-Mail (für Gewinnspiel)");

        pick(entry, "Kegelclub");
        QVERIFY(!entry->competition());
        QCOMPARE(entry->message(), otherMessage);
        QCOMPARE(entry->emailField()->text(), "E-Mail");
        QCOMPARE(entry->emailVisible(), always);
        QVERIFY(!entry->infoButtonVisible());

        pick(entry, "Sommer-Gewinnspiel");
        QVERIFY(entry->competition());
        QCOMPARE(entry->message(), "Für die Teilnahme am Gewinnspiel benötigen wir Ihre Email-Adresse, um Sie im Falle eines Gewinns "
                                   "benachrichtigen zu können.");
        QCOMPARE(entry->emailField()->text(), "E-Mail (für Gewinnspiel)");
        QVERIFY(entry->emailVisible());
        QVERIFY(entry->infoButtonVisible());
    }

    // A saved score opens the ranking it went to, marked notPopBack on its record in the model's list;
    // without a uid one is fetched first. The group used last is remembered, and one significant event
    // counted for the rating prompt.
    void aSavedScoreOpensItsRanking_data()
    {
        QTest::addColumn<bool>("withUid");
        QTest::addColumn<QString>("groups"); // "public only", "public chosen", "own group"
        QTest::addColumn<QString>("name");
        QTest::newRow("no uid yet, the public ranking chosen among others") << false << "public chosen" << "Erste Runde";
        QTest::newRow("only the public ranking playable") << true << "public only" << "Einzige Wahl";
        QTest::newRow("the player's own group") << true << "own group" << "Kegelkönig";
    }
    void aSavedScoreOpensItsRanking()
    {
        QFETCH(bool, withUid);
        QFETCH(QString, groups);
        QFETCH(QString, name);
        startQuizAgainst(*quiz, backend->base(), QUIET);
        int groupId = 0;
        QList<HighscoreGroupRecord> list = ModelLocator::fixedHighscoreGroups();
        if (withUid)
            newPlayer();
        if (groups == "public chosen") {
            list.prepend(group(competition("Gewinnspiel Erste Runde"), "Gewinnspiel Erste Runde", true, true));
        } else if (groups == "own group") {
            HighscoreGroupHelper helper(quiz->model(), quiz->loader());
            helper.createNewHighscoreGroup(model()->uid(), "Kegelclub Nord", [&](const auto &g) { groupId = g ? g->id : 0; }, {});
            settle(*quiz, helper);
            QVERIFY(groupId > 0);
            list.prepend(group(groupId, "Kegelclub Nord", false, true));
        }
        model()->setHighscoreGroupsList(list);
        model()->setLastUsedHighscoreGroupId(groupId);
        EnterNameView *entry = open(870);
        if (groups == "public chosen")
            pick(entry, "Ewiger Highscore");
        QCOMPARE(entry->dropDownList()->selectedTitle(), groupId ? "Kegelclub Nord" : "Ewiger Highscore");
        type(entry->usernameField(), name);
        entry->onOk();
        QVERIFY(!entry->okEnabled());
        QCOMPARE(played().last(), "click");
        QCOMPARE(model()->username(), name);
        waitForAnswer();

        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        const QString uid = model()->uid();
        QVERIFY(!uid.isEmpty());
        QCOMPARE(shownGroup().title, groupId ? "Kegelclub Nord" : "Ewiger Highscore");
        QVERIFY(shownGroup().notPopBack);
        for (const HighscoreGroupRecord &listed : model()->highscoreGroupsList())
            QCOMPARE(listed.notPopBack, listed.title == shownGroup().title);
        QCOMPARE(totalOf(uid, groupId), 870);
        QCOMPARE(model()->lastUsedHighscoreGroupId(), groupId ? groupId : -1);
        QCOMPARE(rows("SELECT last_highscore_group FROM settings").value(0).value("last_highscore_group").toInt(), groupId ? groupId : -1);
        QCOMPARE(ratingEvents(), 1);
        const QList<SqlConnection::Row> player = rows("SELECT username, uid FROM player_uid");
        QCOMPARE(player.size(), 1);
        QCOMPARE(player.first().value("uid").toString(), uid);
        QCOMPARE(player.first().value("username").toString(), name);
        QCOMPARE(queued(), QStringList());
    }

    // A taken name proposes its first 9 characters and a number; a second clash proposes again from
    // the proposed name; the proposal then saves the game once.
    void aTakenNameIsProposedAnew_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposal"); // the pattern of the first proposal
        QTest::newRow("a name under 9 characters keeps them all") << "Ute" << "^Ute\\d{1,3}$";
        QTest::newRow("a longer name is cut after 9") << "Maximilian Berg" << "^Maximilia\\d{1,3}$";
    }
    void aTakenNameIsProposedAnew()
    {
        QFETCH(QString, name);
        QFETCH(QString, proposal);
        startQuizAgainst(*quiz, backend->base(), QUIET);
        const QString uid = newPlayer();
        takeName(name);
        EnterNameView *entry = open(640);
        type(entry->usernameField(), name);
        entry->onOk();
        waitForAnswer();
        QCOMPARE(entry->message(), "Der Name ist schon vorhanden. Bitte versuchen Sie es mit dem vorgeschlagenen Namen oder probieren "
                                   "einen neuen.");
        QCOMPARE(entry->messageColor(), QColor(0xFF0000));
        QVERIFY(entry->okEnabled());
        const QString first = model()->username();
        QVERIFY2(QRegularExpression(proposal).match(first).hasMatch(), qPrintable(first));
        QCOMPARE(entry->usernameField()->text(), first);
        QCOMPARE(totalOf(uid), -1);

        takeName(first);
        entry->onOk();
        waitForAnswer();
        const QString second = model()->username();
        QVERIFY2(second.startsWith(first.left(9)) && QRegularExpression("^.+\\d$").match(second).hasMatch(), qPrintable(second));
        QCOMPARE(second.size(), first.left(9).size() + QString::number(second.mid(first.left(9).size()).toInt()).size());
        QCOMPARE(navigator->activeViewName(), "EnterNameView");

        entry->onOk();
        waitForAnswer();
        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        QCOMPARE(totalOf(uid), 640);
    }

    // A name that shows the placeholder, is blank or has no letter or digit is refused with a shake on
    // the app's clock; nothing is stored or sent.
    void aNameWithoutLettersIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("drawn"); // the field was built, so an empty one shows its placeholder
        QTest::newRow("nothing typed") << "" << true;
        QTest::newRow("the placeholder typed") << "Benutzername" << true;
        QTest::newRow("blanks only") << "    " << true;
        QTest::newRow("empty, field not drawn") << "" << false;
        QTest::newRow("no letter or digit") << "-- !? --" << true;
    }
    void aNameWithoutLettersIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, drawn);
        startQuizAgainst(*quiz, backend->base(), QUIET);
        model()->setUsername("Vorher");
        EnterNameView *entry = open();
        if (drawn)
            type(entry->usernameField(), typed);
        else
            entry->usernameField()->setText(typed);
        entry->onOk();
        QCOMPARE(entry->usernameShake()->shakes(), 1);
        QVERIFY(entry->usernameShake()->isRunning());
        quiz->platform().clock().advance(60);
        QVERIFY(entry->usernameShake()->offset() != 0);
        quiz->platform().clock().advance(420);
        QCOMPARE(entry->usernameShake()->offset(), 0.0);
        QVERIFY(!entry->usernameShake()->isRunning());
        QCOMPARE(model()->username(), "Vorher");
        QVERIFY(entry->okEnabled());
        QVERIFY(!played().contains("click"));
        QCOMPARE(model()->uid(), QString()); // not even a uid was asked for
        QVERIFY(!dialog());
        QCOMPARE(entry->emailShake()->shakes(), 0);
    }

    // In a competition group: an address the service takes registers it and opens the ranking 2000 ms
    // later; one it refuses is shown in red; one the app refuses (a capital before "@") shakes the
    // field, keeps the name and sends nothing.
    void theAddressOfACompetition_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("registeredBefore");
        QTest::addColumn<QString>("outcome"); // "registered", "refused", "shaken"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::newRow("accepted") << "anna.berg@example.org" << false << "registered" << "Vielen Dank für die Registrierung."
                                  << "Gewinnerin Anna";
        QTest::newRow("accepted, registered before") << "bert.berg@example.org" << true << "registered"
                                                     << "Ihr Punktestand wurde übermittelt." << "Gewinner Bert";
        QTest::newRow("refused by the service") << "carla@example.org!" << false << "refused"
                                                << "Es gibt ein Problem mit Ihrer Email-Adresse. Möglicherweise ist sie falsch. Bitte "
                                                   "korrigieren Sie sie und versuchen es erneut."
                                                << "Carla Falsch";
        QTest::newRow("a capital before @") << "dorA@example.org" << false << "shaken" << "" << "Dora Gross";
    }
    void theAddressOfACompetition()
    {
        QFETCH(QString, address);
        QFETCH(bool, registeredBefore);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(QString, name);
        startQuizAgainst(*quiz, backend->base(), QUIET);
        const QString uid = newPlayer();
        const QString title = QStringLiteral("Gewinnspiel ") + QTest::currentDataTag();
        const int id = competition(title);
        model()->setHighscoreGroupsList(QList<HighscoreGroupRecord>{group(id, title, true, true)} + ModelLocator::fixedHighscoreGroups());
        model()->setAlreadyRegisteredForCompetiton(registeredBefore);
        EnterNameView *entry = open(1230);
        type(entry->usernameField(), name);
        type(entry->emailField(), address);
        entry->onOk();
        QCOMPARE(model()->username(), name);
        if (outcome == "shaken") {
            QCOMPARE(entry->emailShake()->shakes(), 1);
            QCOMPARE(entry->usernameShake()->shakes(), 0);
            QVERIFY(entry->okEnabled());
            QCOMPARE(model()->email(), QString());
            QCOMPARE(totalOf(uid, id), -1);
            return;
        }
        waitForAnswer();
        QCOMPARE(entry->message(), message);
        if (outcome == "refused") {
            QCOMPARE(entry->messageColor(), QColor(0xFF0000));
            QVERIFY(entry->okEnabled());
            QVERIFY(entry->cancelEnabled());
            QCOMPARE(totalOf(uid, id), -1);
            return;
        }
        QCOMPARE(entry->messageColor(), QColor(0x0F2A5F));
        QVERIFY(!entry->okEnabled());
        QVERIFY(!entry->cancelEnabled());
        QVERIFY(!entry->infoButtonVisible());
        QCOMPARE(model()->email(), address);
        QCOMPARE(rows("SELECT reg_comp FROM player_uid").value(0).value("reg_comp").toInt(), 1);
        quiz->platform().clock().advance(1999);
        QCOMPARE(navigator->activeViewName(), "EnterNameView");
        quiz->platform().clock().advance(1);
        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        QCOMPARE(shownGroup().id, id);
        QVERIFY(shownGroup().notPopBack);
        QCOMPARE(totalOf(uid, id), 1230);
    }

    // An address field that the screen does not show (no competition, not always asked) is not
    // checked: a stored address the check refuses does not stop the submission.
    void aHiddenAddressIsNotChecked()
    {
        startQuizAgainst(*quiz, backend->base(), QUIET);
        const QString uid = newPlayer();
        model()->setEmail("Alte Adresse@Beispiel");
        EnterNameView *entry = open(530);
        QVERIFY(!entry->emailVisible());
        type(entry->usernameField(), "Ohne Adresse");
        entry->onOk();
        QCOMPARE(entry->emailShake()->shakes(), 0);
        waitForAnswer();
        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        QCOMPARE(totalOf(uid), 530);
    }

    // With online ranking off the score goes into the local table under the name, the name into the
    // player row without uid, and the first screen follows at once; no uid is asked for.
    void withoutOnlineRankingTheScoreStaysLocal()
    {
        startQuizAgainst(*quiz, backend->base(), QUIET + "rankingEnabled=false\n");
        EnterNameView *entry = open(2450);
        type(entry->usernameField(), "Lokal");
        entry->onOk();
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->activeViewName(), "HomeView");
        quiz->loader().dbConnection()->waitForIdle();
        const QList<SqlConnection::Row> table = rows("SELECT name, points FROM highscore");
        QCOMPARE(table.size(), 1);
        QCOMPARE(table.first().value("name").toString(), "Lokal");
        QCOMPARE(table.first().value("points").toInt(), 2450);
        const QList<SqlConnection::Row> player = rows("SELECT username, uid FROM player_uid");
        QCOMPARE(player.size(), 1);
        QCOMPARE(player.first().value("username").toString(), "Lokal");
        QVERIFY(player.first().value("uid").isNull());
        QCOMPARE(model()->uid(), QString());
    }

    // No back end: the uid request fails and the dialog asks; the score is queued at once. The back end
    // comes up; "Nochmal" fetches a uid, saves the game and takes it off the queue.
    void nochmalAfterTheBackEndCameUp()
    {
        const quint16 port = freePort();
        QVERIFY(port != 0);
        startQuizAgainst(*quiz, QStringLiteral("http://127.0.0.1:%1").arg(port), QUIET);
        EnterNameView *entry = open(990);
        const QString key = model()->submissionKey();
        type(entry->usernameField(), "Geduldige");
        entry->onOk();
        waitForAnswer();
        ConfirmMsg *ask = dialog();
        QVERIFY(ask);
        QCOMPARE(ask->title(), "Fehler");
        QCOMPARE(ask->message(), "Ihre Highscore konnten nicht eingetragen werden. Ist die Internetverbindung verfügbar?");
        QCOMPARE(ask->okLabel(), "Nochmal");
        QCOMPARE(ask->cancelLabel(), "Abbrechen");
        QVERIFY(!entry->okEnabled());
        QCOMPARE(queued(), QStringList{key + "|990|Geduldige||"});

        QTemporaryDir laterDir;
        BackendProcess later(laterDir.path(), {}, port);
        QCOMPARE(later.port(), port);
        ask->onOkButton();
        QVERIFY(!dialog());
        waitForAnswer();
        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        QVERIFY(!model()->uid().isEmpty());
        QCOMPARE(totalOf(model()->uid()), 990);
        QCOMPARE(queued(), QStringList());
    }

    // An answer that cannot be used, a uid that fails its check or a submission answer that is not
    // JSON, asks "Nochmal" as a failure does, instead of leaving OK disabled; the score is queued.
    void anUnusableAnswerAsksAgain_data()
    {
        QTest::addColumn<bool>("withUid");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("logType");
        QTest::addColumn<QString>("log"); // the line the client writes
        QTest::newRow("uid failing its check") << false << QByteArray("61626323303030") << int(QtCriticalMsg) << "^UID checksum not equals!$";
        QTest::newRow("submission answer not JSON") << true << QByteArray("<html>Wartung</html>") << int(QtWarningMsg)
                                                    << "highscore answer is not JSON";
    }
    void anUnusableAnswerAsksAgain()
    {
        QFETCH(bool, withUid);
        QFETCH(QByteArray, answer);
        QFETCH(int, logType);
        QFETCH(QString, log);
        FixedAnswerServer server({{answer}});
        startQuizAgainst(*quiz, server.base(), QUIET);
        if (withUid)
            model()->setUid("0123456789abcdef0123456789abcdef");
        EnterNameView *entry = open(150);
        const QString key = model()->submissionKey();
        type(entry->usernameField(), "Unbeirrt");
        QTest::ignoreMessage(QtMsgType(logType), QRegularExpression(log));
        entry->onOk();
        waitForAnswer();
        QVERIFY(dialog());
        QCOMPARE(dialog()->okLabel(), "Nochmal");
        QVERIFY(!entry->okEnabled());
        QCOMPARE(queued(), QStringList{key + "|150|Unbeirrt||"});
    }

    // The back end saved the game but its answer was lost: "Nochmal" sends it again under the same key,
    // and the game counts once.
    void aLostAnswerSentAgainCountsOnce()
    {
        ReplyDroppingProxy proxy(backend->port());
        startQuizAgainst(*quiz, proxy.base(), QUIET);
        const QString uid = newPlayer();
        EnterNameView *entry = open(760);
        type(entry->usernameField(), "Verlorene Antwort");
        proxy.setDropping(true);
        entry->onOk();
        waitForAnswer();
        QVERIFY(proxy.dropped() >= 1);
        QVERIFY(dialog());
        proxy.setDropping(false);
        dialog()->onOkButton();
        waitForAnswer();
        QCOMPARE(navigator->activeViewName(), "HighscoreView");
        QCOMPARE(totalOf(uid), 760);
        QCOMPARE(ratingEvents(), 1);
        QCOMPARE(queued(), QStringList());
    }

    // "Abbrechen" after a failure leaves the score queued with what was sent and OK enabled again;
    // leaving keeps it queued, and the next send of the queue, once the back end is up, saves it once.
    void abbrechenLeavesTheScoreQueued()
    {
        const quint16 port = freePort();
        startQuizAgainst(*quiz, QStringLiteral("http://127.0.0.1:%1").arg(port), QUIET);
        EnterNameView *entry = open(420);
        const QString key = model()->submissionKey();
        type(entry->usernameField(), "Abbrecherin");
        entry->onOk();
        waitForAnswer();
        QVERIFY(dialog());
        dialog()->onCancelButton();
        QVERIFY(!dialog());
        QVERIFY(entry->okEnabled());
        QCOMPARE(played().last(), "pop");
        QCOMPARE(queued(), QStringList{key + "|420|Abbrecherin||"});
        entry->onCancel();
        QCOMPARE(navigator->activeViewName(), "HomeView");
        QCOMPARE(queued(), QStringList{key + "|420|Abbrecherin||"});

        QTemporaryDir laterDir;
        BackendProcess later(laterDir.path(), {}, port);
        const QString uid = newPlayer();
        for (int expected : {1, 0}) {
            int saved = -2;
            UnsentScoreSender sender(quiz->model(), quiz->loader());
            sender.sendAll([&](int count) { saved = count; });
            QTRY_VERIFY_WITH_TIMEOUT(saved != -2, 20000);
            QCOMPARE(saved, expected);
        }
        QCOMPARE(queued(), QStringList());
        QCOMPARE(totalOf(uid), 420);
    }

    // Leaving while the answer is awaited keeps the score: it is queued under its key.
    void leavingDuringTheSubmissionQueuesTheScore()
    {
        QTcpServer silent; // takes the request and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        startQuizAgainst(*quiz, QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()), QUIET);
        model()->setUid("0123456789abcdef0123456789abcdef");
        model()->setHighscoreGroupsList(QList<HighscoreGroupRecord>{group(31, "Kegelclub Süd", false, true)} + ModelLocator::fixedHighscoreGroups());
        model()->setLastUsedHighscoreGroupId(31);
        EnterNameView *entry = open(310);
        const QString key = model()->submissionKey();
        type(entry->usernameField(), "Eilige");
        entry->onOk();
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 10000);
        entry->onBackButton();
        QCOMPARE(navigator->activeViewName(), "HomeView");
        QCOMPARE(queued(), QStringList{key + "|310|Eilige||31"});
    }

    // Every way out plays the pop sound and pushes a new home screen over the name entry.
    void leavingPushesANewHomeScreen_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("cancel button") << "cancel";
        QTest::newRow("back arrow") << "arrow";
        QTest::newRow("header") << "header";
        QTest::newRow("back key") << "key";
    }
    void leavingPushesANewHomeScreen()
    {
        QFETCH(QString, way);
        startQuizAgainst(*quiz, DOWN, QUIET);
        EnterNameView *entry = open();
        QObject tap;
        tap.setProperty("accepted", false);
        if (way == "cancel")
            entry->onCancel();
        else if (way == "arrow")
            entry->onBackButton();
        else if (way == "header")
            entry->onCancel(&tap);
        else
            navigator->backKeyPressed(&tap);
        QCOMPARE(navigator->depth(), 3);
        QCOMPARE(navigator->entries().at(1).name, "EnterNameView");
        QCOMPARE(navigator->activeViewName(), "HomeView");
        QCOMPARE(played(), QStringList{"pop"});
        if (way == "header" || way == "key")
            QVERIFY(tap.property("accepted").toBool());
    }

    // The info button opens the competition's page, and is there only for a competition group.
    void theInfoButtonOpensTheCompetitionPage_data()
    {
        QTest::addColumn<bool>("competition");
        QTest::newRow("competition group") << true;
        QTest::newRow("other group") << false;
    }
    void theInfoButtonOpensTheCompetitionPage()
    {
        QFETCH(bool, competition);
        startQuizAgainst(*quiz, DOWN, "competitionInfoUrl=http://127.0.0.1:1/gewinnspiel/sommer\n");
        model()->setHighscoreGroupsList(QList<HighscoreGroupRecord>{group(11, "Sommer", competition, true)} + ModelLocator::fixedHighscoreGroups());
        EnterNameView *entry = open();
        QCOMPARE(entry->infoButtonVisible(), competition);
        entry->onInfo();
        const auto &opened = static_cast<RecordingUrlOpener &>(quiz->platform().urls()).opened();
        QCOMPARE(opened, competition ? QList<QUrl>{QUrl("http://127.0.0.1:1/gewinnspiel/sommer")} : QList<QUrl>());
    }

    // The soft keyboard over either field moves the screen up so that OK stays above it, at most to the
    // top of the screen; closed, the screen goes back.
    void theKeyboardMovesTheScreenUp_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("keyboardTop");
        QTest::addColumn<double>("shift");
        QTest::newRow("name, OK covered") << "username" << 420.0 << 130.0;
        QTest::newRow("address, OK covered") << "email" << 520.0 << 30.0;
        QTest::newRow("OK above the keyboard") << "username" << 600.0 << 0.0;
        QTest::newRow("no keyboard edge told") << "email" << 0.0 << 0.0;
        QTest::newRow("never above the top of the screen") << "username" << 20.0 << 500.0;
    }
    void theKeyboardMovesTheScreenUp()
    {
        QFETCH(QString, field);
        QFETCH(double, keyboardTop);
        QFETCH(double, shift);
        ScriptedSoftKeyboard *scripted = scriptKeyboard();
        EnterNameView *entry = open();
        entry->setOkButtonArea(QRectF(20, 500, 150, 50));
        QObject *input = field == "username" ? static_cast<QObject *>(entry->usernameField()) : entry->emailField();
        QVERIFY(scripted->open(input, keyboardTop));
        QCOMPARE(entry->shift(), shift);
        QVERIFY(scripted->close(input));
        QCOMPARE(entry->shift(), 0.0);
    }

    // OK moving while the keyboard is open (a longer message above it) moves the screen with it; once
    // the keyboard has closed, it moves nothing.
    void theScreenFollowsOkUnderTheOpenKeyboard()
    {
        ScriptedSoftKeyboard *scripted = scriptKeyboard();
        EnterNameView *entry = open();
        entry->setOkButtonArea(QRectF(20, 500, 150, 50));
        QVERIFY(scripted->open(entry->usernameField(), 420));
        QCOMPARE(entry->shift(), 130.0);
        entry->setOkButtonArea(QRectF(20, 540, 150, 50));
        QCOMPARE(entry->shift(), 170.0);
        QVERIFY(scripted->close(entry->usernameField()));
        entry->setOkButtonArea(QRectF(20, 580, 150, 50));
        QCOMPARE(entry->shift(), 0.0);
    }

    // A lost game with points leads from "weiter", and a won game from the highscore button, to the
    // name entry, with the points of the game.
    void theGameLeadsToTheNameEntry_data()
    {
        QTest::addColumn<bool>("won");
        QTest::newRow("lost after two right answers") << false;
        QTest::newRow("won") << true;
    }
    void theGameLeadsToTheNameEntry()
    {
        QFETCH(bool, won);
        GameFixture fixture({10, 10, 10, 10, 10}, 10, "highscoreEnabled=true\n");
        fixture.random().seed(7);
        ViewNavigator games;
        registerViews(games, fixture.viewContext());
        games.registerView("FirstView", QUrl(), [context = fixture.viewContext()] { return new StandIn(context); });
        games.pushView("FirstView");
        ModelLocator *model = &fixture.model();
        model->resetGame();
        model->startQuestion();
        games.pushView("GameView");
        fixture.platform().clock().runDue();
        const auto answer = [&](bool right) {
            auto *game = qobject_cast<GameView *>(games.activeView());
            const Question *q = game->question();
            const Answer *shown[] = {q->getAnswerA(), q->getAnswerB(), q->getAnswerC(), q->getAnswerD()};
            int correct = 0;
            while (!shown[correct]->correct())
                ++correct;
            game->onAnswer(right ? correct : (correct + 1) % 4);
            fixture.platform().clock().advance(500);
            fixture.platform().clock().runDue();
        };
        for (int q = 0; q < (won ? 10 : 2); ++q)
            answer(true);
        if (won) {
            auto *end = qobject_cast<WonView *>(games.activeView());
            QVERIFY2(end, qPrintable(games.activeViewName()));
            fixture.platform().clock().advance(10000);
            QVERIFY(end->highscoreButtonVisible());
            end->onHighscore();
        } else {
            answer(false);
            fixture.platform().clock().advance(2000);
            qobject_cast<GameView *>(games.activeView())->onNext();
        }
        fixture.platform().clock().runDue();
        QCOMPARE(games.activeViewName(), "EnterNameView");
        QVERIFY(model->points() > (won ? 30000 : 0));
    }
};

QTEST_MAIN(TestNameEntry)
#include "tst_nameentry.moc"
