/*
 * Drives the settings screen through a navigator and an SQL connection, and checks the model, the
 * settings row and the highscore table. init() builds a TestQuiz, puts the shipped database in
 * place and brings up the home screen; a test then opens the settings from there and leaves or
 * resets. Switches change the model at once, while the row is written on leaving, so the tests
 * read the table through their own queries. Database results arrive in callbacks, which makes
 * waiting for the connection part of each read.
 */
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"
#include "views/HomeView.h"
#include "views/ResetMsg.h"
#include "views/SettingsView.h"
#include "views/ViewRegistration.h"

#include <QTest>

namespace {
enum class WayOut { BackArrow, BackArea, DeviceKey };

// Blocks until the connection has worked off its statements. Results come through callbacks, so
// reading a table or a popped view's stored values before this point could see the old state.
void idle(TestQuiz &quiz)
{
    quiz.loader().dbConnection()->waitForIdle();
}

SqlConnection::Row settingsRow(TestQuiz &quiz)
{
    SqlConnection::Row row;
    // The callback writes into the local row by reference, so idle() has to finish before the
    // function returns.
    quiz.loader().dbConnection()->execute(QStringLiteral("SELECT sound, music, tracking FROM settings WHERE id=1"), {},
                                                               [&](const SqlConnection::Result &r) { row = r.rows.value(0); });
    idle(quiz);
    return row;
}

int highscoreRows(TestQuiz &quiz)
{
    // No count can be -1, so a callback that did not run is told apart from an empty table, which
    // gives 0.
    int rows = -1;
    quiz.loader().dbConnection()->execute(QStringLiteral("SELECT count(*) AS n FROM highscore"), {},
                                                               [&](const SqlConnection::Result &r) { rows = r.rows.value(0).value("n").toInt(); });
    idle(quiz);
    return rows;
}
} // namespace

// Lets WayOut travel through QVariant, as addColumn and QFETCH need. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(WayOut)

class TestSettings : public QObject
{
    Q_OBJECT
private:
    // Declared before the navigator, whose views are given this quiz's context: members go in
    // reverse order, so the navigator is destroyed first. cleanup() keeps the same order by hand.
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    // The app as after a start: the database open and the home screen on top.
    void start()
    {
        // A new navigator each time, because the restart test calls this a second time. The views
        // are registered before the push, which asks for the home screen by name.
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        quiz->loader().openDatabase({});
        navigator->pushView("HomeView");
        idle(*quiz);
    }
    SettingsView *openSettings()
    {
        // Takes the home screen's own route, so that screen must be on top: this cast is not
        // checked. The cast below yields null if something other than the settings came up.
        static_cast<HomeView *>(navigator->activeView())->onSettings();
        return qobject_cast<SettingsView *>(navigator->activeView());
    }
    void leave(WayOut way)
    {
        // The arrow and the back area end in the same handler, without and with a tapped object,
        // while the device key goes through the navigator. Waiting at the end lets the store
        // triggered by leaving finish before the caller looks at the table.
        auto *view = qobject_cast<AbstractView *>(navigator->activeView());
        QObject tap;
        switch (way) {
        case WayOut::BackArrow: view->onBackButton(); break;
        case WayOut::BackArea: view->onBackButton(&tap); break;
        case WayOut::DeviceKey: navigator->backKeyPressed(); break;
        }
        idle(*quiz);
    }

private slots:
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        // Properties and database file have to be in place before start() opens the database.
        quiz->writeProperties("rankingEnabled=false\n");
        quiz->installShippedDatabase();
        start();
    }
    void cleanup()
    {
        navigator.reset();
        quiz.reset();
    }

    void storedOnEveryWayOutAndReadBackAfterARestart_data()
    {
        QTest::addColumn<WayOut>("way");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("tracking");
        QTest::newRow("arrow, sound off") << WayOut::BackArrow << false << false;
        QTest::newRow("back area, tracking on") << WayOut::BackArea << true << true;
        QTest::newRow("device key, both flipped") << WayOut::DeviceKey << false << true;
    }
    // Follows a value from switch to model to row and back into a new model. In the device key
    // case sound=false and tracking=true give the row sound 0, music 0, tracking 1, and the
    // restarted model must report the same.
    void storedOnEveryWayOutAndReadBackAfterARestart()
    {
        QFETCH(WayOut, way);
        QFETCH(bool, sound);
        QFETCH(bool, tracking);
        SettingsView *settings = openSettings();
        QVERIFY(settings);
        settings->onSoundSwitch(sound);
        settings->onTrackingSwitch(tracking);
        QCOMPARE(quiz->model().soundOn(), sound); // at once, before leaving
        QCOMPARE(settingsRow(*quiz).value("sound").toInt(), 1);        // the row only on leaving

        leave(way);
        QCOMPARE(navigator->activeViewName(), "HomeView");
        const SqlConnection::Row row = settingsRow(*quiz);
        QCOMPARE(row.value("sound").toInt(), sound ? 1 : 0);
        QCOMPARE(row.value("music").toInt(), 0);
        QCOMPARE(row.value("tracking").toInt(), tracking ? 1 : 0);

        // The views are dropped before the quiz they work on restarts; start() then builds a new
        // navigator and reads the stored row.
        navigator.reset();
        quiz->restart();
        start();
        ModelLocator *model = &quiz->model();
        QCOMPARE(model->soundOn(), sound);
        QCOMPARE(model->trackingOn(), tracking);
        QVERIFY(!model->trackingUndefined());
    }

    // Undecided and refused both read as trackingOn() == false, and trackingUndefined() tells them
    // apart. Leaving without touching the switch writes 0, which ends the undecided state.
    void undecidedConsentIsStoredAsRefused()
    {
        QVERIFY(quiz->model().trackingUndefined());
        QVERIFY(!quiz->model().trackingOn()); // the switch shows "aus"
        openSettings();
        leave(WayOut::BackArrow);
        QCOMPARE(settingsRow(*quiz).value("tracking").toInt(), 0);
        QVERIFY(!quiz->model().trackingUndefined());
    }

    void leavingTwiceStoresAndPopsOnce()
    {
        SettingsView *settings = openSettings();
        auto &sounds = static_cast<SilentSoundPlayer &>(quiz->platform().sounds());
        sounds.clear();
        // Both calls use the same pointer, so the view object has to outlive its own pop. A second
        // pop would show as another depth or a second "pop" in the list.
        settings->onBackButton();
        settings->onBackButton();
        idle(*quiz);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(sounds.played(), QStringList{"pop"});
    }

    void resetQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("no keeps the table") << false << 2;
        QTest::newRow("yes empties it") << true << 0;
    }
    void resetQuestion()
    {
        QFETCH(bool, yes);
        HighscoreHelper(quiz->model(), quiz->loader()).addHighscore("Anna", 1200);
        HighscoreHelper(quiz->model(), quiz->loader()).addHighscore("Ben", 800);
        QCOMPARE(highscoreRows(*quiz), 2);

        SettingsView *settings = openSettings();
        settings->onResetButton();
        QCOMPARE(navigator->popups().size(), 1);
        QVERIFY(!navigator->modalPopupOpen()); // the screen behind stays usable
        auto *question = qobject_cast<ResetMsg *>(navigator->popups().constFirst());
        QVERIFY(question);
        QCOMPARE(question->outerDocument(), settings);
        QCOMPARE(question->title(), "Highscore löschen");
        QCOMPARE(question->message(), "Soll die lokale Highscore-Tabelle wirklich gelöscht werden?");
        auto &sounds = static_cast<SilentSoundPlayer &>(quiz->platform().sounds());
        sounds.clear();
        // Either answer closes the popup with one click sound; what differs is the number of rows
        // left.
        yes ? question->onYesButton() : question->onNoButton();
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(sounds.played(), QStringList{"click"});
        // QTEST compares with the rowsAfter column of the current data row directly, so that
        // column needs no QFETCH.
        QTEST(highscoreRows(*quiz), "rowsAfter");
        QCOMPARE(navigator->activeView(), settings);
    }

    // Leaving the settings screen with the reset question open takes the question with it: it does not
    // stay over the screen below, and the table stays as it was.
    void leavingTakesTheResetQuestionAlong_data()
    {
        QTest::addColumn<WayOut>("way");
        QTest::newRow("back arrow") << WayOut::BackArrow;
        QTest::newRow("device key") << WayOut::DeviceKey;
    }
    void leavingTakesTheResetQuestionAlong()
    {
        QFETCH(WayOut, way);
        HighscoreHelper(quiz->model(), quiz->loader()).addHighscore("Anna", 1200);
        openSettings()->onResetButton();
        QCOMPARE(navigator->popups().size(), 1);
        leave(way);
        QCOMPARE(navigator->activeViewName(), "HomeView");
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(highscoreRows(*quiz), 1);
    }

    // Closing the question counts as a no: the popup goes and the single row stays.
    void resetQuestionCloseControlDeletesNothing()
    {
        HighscoreHelper(quiz->model(), quiz->loader()).addHighscore("Anna", 1200);
        openSettings()->onResetButton();
        auto *question = qobject_cast<ResetMsg *>(navigator->popups().constFirst());
        question->onCloseControl();
        QVERIFY(navigator->popups().isEmpty());
        QCOMPARE(highscoreRows(*quiz), 1);
    }
};

// Runs on a QCoreApplication, so the views tested here have to work without a window system.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
