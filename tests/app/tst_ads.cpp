/*
 * Drives the advertising overlay through a real navigator and a database, in mock time, from the
 * decision to show it to the continuation that follows it. A check on the active screen asks the
 * limits, may build an overlay, and runs its continuation after the fade-out, or without one when
 * nothing is shown. Nothing moves by itself here: the tests wait for the database, run what is due
 * and advance the clock, so settling has to come between a check and a look at its result. The
 * pure rules for limits and rotation are tested first with data rows, and the flows through the
 * screens follow.
 */
#include "BackEnd.h"
#include "TestQuiz.h"

#include "component/DisplayAd.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "platform/UrlOpener.h"
#include "platform/ViewNavigator.h"
#include "util/AdPolicy.h"
#include "util/Chunk.h"
#include "util/ImageSlot.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/TrackingHelper.h"
#include "views/AbstractView.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace {
// A screen that counts the runs of the continuation of the foreground check and what its back step did.
class AdView : public AbstractView
{
public:
    using AbstractView::AbstractView;
    // Raised by the continuation that belongs to onActivated(). Checks started with a continuation
    // of their own leave it alone.
    int notShown = 0;
    int backSteps = 0;
    void addMustNotBeShown() override { ++notShown; }
    void onBackButton(QObject *event = nullptr) override
    {
        // Counted before the base class acts, so a back step shows up whatever the base does with
        // it.
        ++backSteps;
        AbstractView::onBackButton(event);
    }
};

// The mock clock counts in milliseconds.
constexpr qint64 MINUTE = 60'000;
// The handler that was installed before the filter in initTestCase(). It lives here because a Qt
// message handler is a plain function pointer, so the lambda cannot capture it.
QtMessageHandler s_testHandler = nullptr;
// At most 3 displays a day, at least 10 minutes apart, rotating over images 0 to 2. The link
// values are percent-encoded; link 1 carries a query and link 2 is no web link, which the tests of
// opening and tracking depend on.
const QByteArray LIMITS_3_10 = "displayAd=true\nmaxDisplayAd=3\nminDisplayAdTimeDifference=10\nadvertiseCount=3\n"
                               "advertiseBasePath=assets/ad/\n"
                               "advertiseLink[0]=https%3A%2F%2Fexample.org%2Fnull\n"
                               "advertiseLink[1]=https%3A%2F%2Fexample.org%2Feins%3Fa%3D1\n"
                               "advertiseLink[2]=javascript%3Aalert(1)\n";
} // namespace

class TestAds : public QObject
{
    Q_OBJECT
private:
    // The navigator's screens work on a context taken from the quiz, so the quiz must outlive the
    // navigator. Declared in this order, the members are also destroyed in the right one.
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;

    Clock &clock() { return quiz->platform().clock(); }
    // The database answers later, through callbacks. Many callbacks in this class write into
    // locals of their caller, so this wait has to come before such a local is read or goes out of
    // scope.
    void idle() { quiz->loader().dbConnection()->waitForIdle(); }
    // Lets the database answer and the next frame come, as often as a check needs.
    void settle()
    {
        // One round is not enough in general: an answer can make work for the clock, and that work
        // can ask the database again. The mock time itself is not advanced, so a fade stays where
        // it was.
        for (int i = 0; i < 4; ++i) {
            idle();
            clock().runDue();
        }
    }
    AdView *startOn(const QByteArray &properties)
    {
        // Database and properties have to be in place before openApp(), which opens the one and
        // starts a screen that obeys the other.
        quiz->installShippedDatabase();
        quiz->writeProperties(properties);
        openApp();
        return static_cast<AdView *>(navigator->activeView());
    }
    // The app's run on the quiz's directories: the database opened, a fresh navigator on one screen.
    void openApp()
    {
        quiz->loader().openDatabase({});
        // The first screen is created only after the opening has finished.
        idle();
        navigator = std::make_unique<ViewNavigator>();
        const ViewContext context = quiz->viewContext();
        // The context is captured by value because the navigator keeps this factory and calls it
        // again on later pushes, when the local is long gone.
        navigator->registerView(QStringLiteral("First"), QUrl(), [context] { return new AdView(context); });
        navigator->pushView(QStringLiteral("First"));
    }
    // Looked up on each call, since a push changes the active screen. The cast holds because the
    // only registered view creates an AdView.
    AdView *view() { return static_cast<AdView *>(navigator->activeView()); }
    DisplayAd *overlay()
    {
        // Null means that no overlay is up, so the tests use this method as their check for
        // presence too. An overlay that is fading out still counts as present.
        const QList<QObject *> popups = navigator->popups();
        for (QObject *popup : popups)
            if (auto *ad = qobject_cast<DisplayAd *>(popup))
                return ad;
        return nullptr;
    }
    // One check; true when it showed an overlay. The overlay is then closed by its cross and faded out.
    // The test fails when the check's continuation has not run exactly once by then.
    bool checkAndClose()
    {
        // With an overlay the run comes at the end of the fade-out, without one by the end of
        // settle(). Both lie before the count is compared.
        int runs = 0;
        view()->checkIfAdMustBeShown([&] { ++runs; });
        settle();
        DisplayAd *ad = overlay();
        if (ad) {
            // 500 ms complete the fade-in and 250 ms the fade-out, so a check that shows an
            // overlay also moves the mock time on by 750 ms.
            clock().advance(500);
            ad->onCloseCross();
            clock().advance(250);
        }
        // QFAIL contains a plain return, which does not compile in a method returning bool.
        // qFail() marks the test as failed and lets the method go on.
        if (runs != 1)
            QTest::qFail(qPrintable(QStringLiteral("the continuation ran %1 times").arg(runs)), __FILE__, __LINE__);
        // Tells whether there was an overlay before the closing; overlay() would find none by now.
        return ad != nullptr;
    }
    int storedIndex()
    {
        // Stays at -1 if the callback does not run, which no expected index matches.
        int index = -1;
        quiz->loader().dbConnection()->execute(QStringLiteral("SELECT last_ad_index FROM advertise"), {},
                                               [&](const SqlConnection::Result &r) { index = r.rows.first().value("last_ad_index").toInt(); });
        idle();
        return index;
    }
    QStringList trackedScreens()
    {
        QStringList screens;
        // Reads the tracking records still in the store, in stored order; records that the back
        // end has acknowledged no longer appear.
        for (const QVariantMap &record : Chunk::chunks(quiz->loader()))
            screens << record.value(QStringLiteral("screen")).toString();
        return screens;
    }

private slots:
    void initTestCase()
    {
        // Most overlays here have no image files; the loader's warnings about them are expected.
        s_testHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            // Only messages with this beginning are dropped; all others go on to the previous
            // handler, so other warnings still reach the test log.
            if (!message.startsWith(QLatin1String("images: cannot read")))
                s_testHandler(type, context, message);
        });
    }
    // Qt Test calls init() and cleanup() around every data row as well, so no row sees the stored
    // index or day count of another.
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
    }
    void cleanup()
    {
        // The navigator goes first, because its screens still refer to the quiz.
        navigator.reset();
        quiz.reset();
    }

    void theDecision_data()
    {
        QTest::addColumn<QString>("maxDisplayAd");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<int>("countToday");
        QTest::addColumn<qint64>("minutesSinceLast");
        QTest::addColumn<bool>("shows");
        // A count of 0 goes with -1 minutes: there was no earlier display to measure from.
        QTest::newRow("first of the day") << "3" << "10" << 0 << qint64(-1) << true;
        QTest::newRow("5 minutes later") << "3" << "10" << 1 << qint64(5) << false;
        QTest::newRow("9 minutes later") << "3" << "10" << 1 << qint64(9) << false;
        // The minimum is inclusive: 9 minutes are refused, 10 are enough.
        QTest::newRow("exactly 10 minutes") << "3" << "10" << 1 << qint64(10) << true;
        QTest::newRow("65 minutes later") << "3" << "10" << 1 << qint64(65) << true;
        // The maximum is checked regardless of the wait: 3 of 3 are used up, so even 600 minutes
        // do not help.
        QTest::newRow("day full") << "3" << "10" << 3 << qint64(600) << false;
        QTest::newRow("no maximum") << "" << "10" << 0 << qint64(-1) << false;
        // A maximum that is no number counts like a missing one and refuses even the first
        // display.
        QTest::newRow("unreadable maximum") << "drei" << "10" << 0 << qint64(-1) << false;
        QTest::newRow("no minimum, first") << "3" << "" << 0 << qint64(-1) << true;
        // A missing minimum does not mean 0. It allows the first display of the day and refuses
        // the later ones, however long the wait.
        QTest::newRow("no minimum, second") << "3" << "" << 1 << qint64(600) << false;
        // The value is read as 2, so a count of 1 leaves room, and 0 minutes satisfy a minimum of
        // 0. Read as decimal digits up to the x, it would give 0 and refuse.
        QTest::newRow("hexadecimal maximum") << "0x2" << "0" << 1 << qint64(0) << true;
    }
    void theDecision()
    {
        QFETCH(QString, maxDisplayAd);
        QFETCH(QString, minimum);
        QFETCH(int, countToday);
        QFETCH(qint64, minutesSinceLast);
        QTEST(AdPolicy::mayShow(countToday, minutesSinceLast, maxDisplayAd, minimum), "shows");
    }

    void theRotation_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("next");
        QTest::newRow("first") << 0 << 3 << 0 << 1;
        QTest::newRow("last wraps") << 2 << 3 << 2 << 0;
        // An index can outlast a change to fewer images. 5 of 3 falls back to image 0 rather than
        // to a remainder, which would be 2.
        QTest::newRow("stored beyond the count") << 5 << 3 << 0 << 1;
        QTest::newRow("one image") << 0 << 1 << 0 << 0;
    }
    void theRotation()
    {
        QFETCH(int, stored);
        QFETCH(int, count);
        const int shown = AdPolicy::currentIndex(stored, count);
        QTEST(shown, "shown");
        // The next index is computed from the image shown, not from the stored value: stored 5
        // shows 0 and leads to 1.
        QTEST(AdPolicy::nextIndex(shown, count), "next");
    }

    // The day of the limits, in mock time through the navigator and the real database.
    void aDayWithThreeDisplaysTenMinutesApart()
    {
        startOn(LIMITS_3_10);
        clock().setMockTime(TestQuiz::START_TIME + 8 * 60 * MINUTE); // 08:00 UTC
        QVERIFY(checkAndClose());
        clock().advance(5 * MINUTE);
        QVERIFY(!checkAndClose());
        clock().advance(7 * MINUTE);
        // 5 and 7 minutes add up to 12 since the first display. The refused check in between did
        // not restart the wait.
        QVERIFY(checkAndClose());
        clock().advance(65 * MINUTE);
        QVERIFY(checkAndClose());
        clock().advance(65 * MINUTE);
        // 65 minutes satisfy the minimum, so it is the maximum of 3 that refuses.
        QVERIFY(!checkAndClose()); // the fourth of the day
        clock().setMockTime(TestQuiz::START_TIME + 24 * 60 * MINUTE - MINUTE); // 23:59 UTC
        // Still the same UTC day, so the count of 3 holds however long ago the last display was.
        QVERIFY(!checkAndClose());
        clock().setMockTime(TestQuiz::START_TIME + 24 * 60 * MINUTE + MINUTE); // 00:01 UTC, the next day
        // Two minutes after the refusal the date has changed, and the count starts again at 0.
        QVERIFY(checkAndClose());
    }

    void withoutAMinimumOnlyTheFirstDisplayOfTheDay()
    {
        startOn("displayAd=true\nmaxDisplayAd=5\nadvertiseCount=2\n");
        QVERIFY(checkAndClose());
        // Two hours pass and 4 of the 5 displays are still free, so the refusal can only come from
        // the missing minimum.
        clock().advance(120 * MINUTE);
        QVERIFY(!checkAndClose());
    }

    void withoutAMaximumNeverOne()
    {
        startOn("displayAd=true\nminDisplayAdTimeDifference=10\nadvertiseCount=2\n");
        QVERIFY(!checkAndClose());
        view()->onActivated();
        settle();
        // A refused overlay must still let the screen go on: the continuation of onActivated()
        // runs exactly once.
        QCOMPARE(view()->notShown, 1);
    }

    // The app's return to the foreground asks on the screen on top; its own continuation comes after.
    void theReturnToTheForegroundShowsOneOnTheActiveScreen()
    {
        startOn(LIMITS_3_10);
        view()->onActivated();
        settle();
        QVERIFY(overlay());
        // The first continuation is held back until its overlay has closed.
        QCOMPARE(view()->notShown, 0);
        clock().advance(500);
        view()->onActivated(); // while it shows: nothing more
        settle();
        // This run belongs to the second activation, which found an overlay and went on without
        // waiting. The first one is still held and makes it 2 after the fade-out.
        QCOMPARE(view()->notShown, 1);
        overlay()->onCloseCross();
        clock().advance(250);
        QCOMPARE(view()->notShown, 2);
        QVERIFY(!overlay());
    }

    // A tap that starts a check while the foreground's check waits for the database: each keeps its own
    // continuation, one overlay shows, and both continuations run once, after it has closed. When the
    // limits refuse the overlay, both run when the answers come.
    void overlappingChecksEachRunTheirContinuationOnce_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<bool>("shows");
        QTest::newRow("an overlay is due") << LIMITS_3_10 << true;
        // With a maximum of 0 a count of 0 is already too high, so the first check of the day is
        // refused.
        QTest::newRow("the day is full") << QByteArray("displayAd=true\nmaxDisplayAd=0\nadvertiseCount=2\n") << false;
    }
    void overlappingChecksEachRunTheirContinuationOnce()
    {
        QFETCH(QByteArray, properties);
        QFETCH(bool, shows);
        startOn(properties);
        int tapRuns = 0;
        view()->onActivated();
        // No settle() before this call: the first check must still be waiting for its answer, or
        // the two would not overlap.
        view()->checkIfAdMustBeShown([&] { ++tapRuns; });
        settle();
        QCOMPARE(overlay() != nullptr, shows);
        if (shows) {
            QCOMPARE(navigator->popups().size(), 1);
            // The outer parentheses are needed, because the preprocessor would take the comma
            // inside the braces as the end of a macro argument.
            QCOMPARE((QList<int>{view()->notShown, tapRuns}), (QList<int>{0, 0}));
            clock().advance(500);
            overlay()->onCloseCross();
            clock().advance(250);
        }
        settle();
        QCOMPARE((QList<int>{view()->notShown, tapRuns}), (QList<int>{1, 1}));
        QVERIFY(!overlay());
        // The day's count has one row, counted once.
        QList<int> rowsAndCount;
        quiz->loader().dbConnection()->execute(QStringLiteral("SELECT count(*) AS n, max(value) AS v FROM last_ads"), {},
                                               [&](const SqlConnection::Result &r) {
                                                   rowsAndCount = {r.rows.first().value("n").toInt(), r.rows.first().value("v").toInt()};
                                               });
        idle();
        // Two checks that each added a row would give 2 in front, and counting the shared overlay
        // twice would give 2 behind. A refusal also leaves one row, with the value 0.
        QCOMPARE(rowsAndCount, (QList<int>{1, shows ? 1 : 0}));
    }

    // A screen that leaves the stack while its overlay shows takes the overlay along; the next screen
    // can show one again.
    void aScreenLeavingWithItsOverlayLeavesNoneVisible()
    {
        // A minimum of 0 lets the second overlay come without moving the clock by minutes.
        startOn("displayAd=true\nmaxDisplayAd=3\nminDisplayAdTimeDifference=0\nadvertiseCount=2\n");
        view()->checkIfAdMustBeShown({});
        settle();
        clock().advance(500);
        QVERIFY(quiz->model().adVisible());
        // From here on view() is the new screen, so the next check starts there. A visible flag
        // left set by the old overlay would make that check go on without showing one.
        navigator->pushView(QStringLiteral("First"));
        QVERIFY(!overlay());
        QVERIFY(!quiz->model().adVisible());
        int runs = 0;
        view()->checkIfAdMustBeShown([&] { ++runs; });
        settle();
        QVERIFY(overlay());
        QCOMPARE(runs, 0);
    }

    void advertisingOffRunsTheContinuationAtOnce_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::newRow("ads off") << QByteArray("displayAd=false\nmaxDisplayAd=3\n");
        // A missing setting counts as off.
        QTest::newRow("no ad setting") << QByteArray("maxDisplayAd=3\n");
    }
    void advertisingOffRunsTheContinuationAtOnce()
    {
        QFETCH(QByteArray, properties);
        startOn(properties);
        int runs = 0;
        view()->checkIfAdMustBeShown([&] { ++runs; });
        // Compared before settle(): the continuation runs inside the call, without waiting for the
        // database. The second comparison makes sure that no late answer runs it again.
        QCOMPARE(runs, 1);
        settle();
        QCOMPARE(runs, 1);
        QVERIFY(!overlay());
    }

    // Images 0, 1, 2, 0 across displays and across a restart of the app.
    void theRotationAcrossDisplaysAndARestart()
    {
        startOn("displayAd=true\nmaxDisplayAd=10\nminDisplayAdTimeDifference=1\nadvertiseCount=3\n");
        QList<int> shown;
        auto showOne = [&] {
            // displayAdNow() does not ask the limits: these displays follow each other after 250
            // ms although the minimum is one minute.
            view()->displayAdNow({});
            settle();
            // Within the lambda a failing QVERIFY leaves only the lambda. The test is marked as
            // failed, but its next lines still run.
            QVERIFY(overlay());
            shown << overlay()->currentIndex();
            overlay()->onCloseCross();
            clock().advance(250);
            QVERIFY(!overlay());
        };
        showOne();
        showOne();
        // The column holds the image to show next, not the last one shown: after images 0 and 1 it
        // is 2.
        QCOMPARE(storedIndex(), 2);
        navigator.reset();
        quiz->restart();
        // openApp() and not startOn(), which would install the shipped database again and with it
        // lose the rotation this test follows.
        openApp();
        showOne();
        showOne();
        QCOMPARE(shown, (QList<int>{0, 1, 2, 0}));
        QCOMPARE(storedIndex(), 1);
    }

    void aStoredIndexBeyondTheCountShowsTheFirstImage()
    {
        startOn("displayAd=true\nmaxDisplayAd=10\nadvertiseCount=3\n");
        quiz->loader().database()->updateAdvertise(5);
        // The index must be written before the display reads it.
        idle();
        view()->displayAdNow({});
        settle();
        QVERIFY(overlay());
        QCOMPARE(overlay()->currentIndex(), 0);
        QCOMPARE(storedIndex(), 1);
    }

    // The display is counted and the rotation moved on when the overlay is built, before it is visible.
    void countedWhenBuilt()
    {
        startOn(LIMITS_3_10);
        view()->checkIfAdMustBeShown({});
        settle();
        QVERIFY(overlay());
        QVERIFY(quiz->model().adDisplayed());
        // The clock has not moved since the overlay was built, so its fade-in is still at the
        // start.
        QVERIFY(!quiz->model().adVisible());
        // Starts at -1, so a callback that never ran cannot pass for a count.
        int count = -1;
        QDateTime last;
        quiz->loader().database()->loadLastAdDisplayCount([&](int c, const QDateTime &l) {
            count = c;
            last = l;
        });
        idle();
        QCOMPARE(count, 1);
        // The mock clock still stands at its start, midnight UTC, because nothing has advanced it.
        QCOMPARE(last.toUTC(), QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(storedIndex(), 1);
    }

    void imageFileNames_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("phone") << false
                               << QStringList{"assets/ad/phone-ad-1-160.jpg", "assets/ad/phone-ad-1-240.jpg",
                                              "assets/ad/phone-ad-1-320.jpg", "assets/ad/phone-ad-1-320.jpg"};
        QTest::newRow("tablet") << true
                                << QStringList{"assets/ad/tablet-ad-1-160.jpg", "assets/ad/tablet-ad-1-240.jpg",
                                               "assets/ad/tablet-ad-1-320.jpg", "assets/ad/tablet-ad-1-320.jpg"};
    }
    // Image 1 of each density; the 400 slot comes from the 320 file (size 32 here, 40 in the 400 file).
    void imageFileNames()
    {
        QFETCH(bool, tablet);
        QFETCH(QStringList, files);
        const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
        // The side length is a tenth of the density, so the size of a loaded image tells which
        // file it came from: 240 gives 24.
        for (int density : {160, 240, 320, 400})
            quiz->writeImage(QStringLiteral("assets/ad/%1-ad-1-%2.jpg").arg(device).arg(density), QSize(density / 10, density / 10));
        startOn(LIMITS_3_10);
        quiz->loader().database()->updateAdvertise(1);
        idle();
        // The kind of device decides the file names, so it is set before the overlay asks for its
        // images.
        quiz->loader().setTablet(tablet);
        QSignalSpy spy(&quiz->loader(), &PropertyFileLoader::imageUpdated);
        view()->displayAdNow({});
        settle();
        QVERIFY(overlay());
        // The images load on the thread pool. Their results come back as posted events, which have
        // to be delivered by hand because no event loop runs here.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QStringList loaded;
        for (const auto &arguments : spy) {
            const MyDataEvent event = arguments.at(0).value<MyDataEvent>();
            // The signal also serves other keys; only the overlay's images count, with their path
            // as the data.
            if (event.key == QLatin1String("advertise"))
                loaded << event.data.toString();
        }
        // The threads finish in any order, so the paths are compared sorted, as the expected lists
        // are.
        loaded.sort();
        QCOMPARE(loaded, files);
        QCOMPARE(quiz->loader().getImage("advertiseImage400")->size(), QSize(32, 32));
        QCOMPARE(quiz->loader().getImage("advertiseImage240")->size(), QSize(24, 24));
    }

    void aMissingImageStillShowsAndCloses()
    {
        startOn(LIMITS_3_10);
        int runs = 0;
        view()->checkIfAdMustBeShown([&] { ++runs; });
        settle();
        QVERIFY(overlay());
        clock().advance(500);
        QVERIFY(quiz->model().adVisible());
        // No image file was written in this test, so the slot is empty. The overlay must still
        // fade in, close and run its continuation.
        QVERIFY(quiz->loader().getImage("advertiseImage160")->isEmpty());
        overlay()->onCloseCross();
        clock().advance(250);
        QVERIFY(!overlay());
        QCOMPARE(runs, 1);
    }

    // The overlay fades in over 500 ms, then the cross over 2000 ms; adVisible comes with the end of the
    // first fade. A check during the fade-in runs its continuation at once: the overlay is there already,
    // though adVisible is not set yet.
    void theFadeIn()
    {
        startOn(LIMITS_3_10);
        view()->checkIfAdMustBeShown({});
        settle();
        DisplayAd *ad = overlay();
        QVERIFY(ad);
        QCOMPARE(ad->opacity(), 0.0);
        clock().advance(250);
        // Half of the 500 ms have passed. The wide range leaves the shape of the fade open.
        QVERIFY(ad->opacity() > 0.3 && ad->opacity() < 0.7);
        QVERIFY(!quiz->model().adVisible());
        int duringFadeIn = 0;
        view()->checkIfAdMustBeShown([&] { ++duringFadeIn; });
        settle();
        QCOMPARE(duringFadeIn, 1);
        clock().advance(250);
        QCOMPARE(ad->opacity(), 1.0);
        QVERIFY(quiz->model().adVisible());
        // The cross starts only after the first fade has ended; 1000 of its 2000 ms then bring it
        // to about the middle.
        QCOMPARE(ad->crossOpacity(), 0.0);
        clock().advance(1000);
        QVERIFY(ad->crossOpacity() > 0.3 && ad->crossOpacity() < 0.7);
        clock().advance(1000);
        QCOMPARE(ad->crossOpacity(), 1.0);
        // While fully shown, a check runs its continuation at once.
        int whileShown = 0;
        view()->checkIfAdMustBeShown([&] { ++whileShown; });
        // Compared without settle(), so the run has to happen within the call.
        QCOMPARE(whileShown, 1);
    }

    void theContinuationRunsOnceAfterTheFadeOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("image") << "image";
        QTest::newRow("cross") << "cross";
        QTest::newRow("back key") << "back";
    }
    void theContinuationRunsOnceAfterTheFadeOut()
    {
        QFETCH(QString, how);
        startOn(LIMITS_3_10);
        int runs = 0;
        // Starts as true, so the check below also fails if the continuation never sets it.
        bool visibleAtTheRun = true;
        view()->checkIfAdMustBeShown([&] {
            ++runs;
            visibleAtTheRun = quiz->model().adVisible();
        });
        settle();
        DisplayAd *ad = overlay();
        QVERIFY(ad);
        // 500 ms for the overlay and 2000 ms for the cross: both fades are complete.
        clock().advance(2500);
        auto close = [&] {
            if (how == QLatin1String("image"))
                ad->onImageClick();
            else if (how == QLatin1String("cross"))
                ad->onCloseCross();
            else
                navigator->backKeyPressed();
        };
        close();
        // It must neither restart the 250 ms nor run the continuation again. With the back key,
        // the fading overlay still has to take the press, or the screen behind it would step back.
        close(); // a second tap while it fades out
        clock().advance(249);
        QCOMPARE(runs, 0);
        QVERIFY(overlay());
        clock().advance(1);
        QCOMPARE(runs, 1);
        // The flag is cleared before the continuation runs. Otherwise a check started from there
        // would take the old overlay for a visible one.
        QVERIFY(!visibleAtTheRun);
        QVERIFY(!overlay());
        QCOMPARE(view()->backSteps, 0); // the key closed the overlay, not the screen
        QCOMPARE(navigator->activeView(), view());
        // Leaves time for a second run, which the repeated close might have caused.
        clock().advance(5000);
        QCOMPARE(runs, 1);
    }

    // The continuation of a closed overlay may start the next check, which shows the next overlay.
    void aContinuationMayStartTheNextCheck()
    {
        startOn("displayAd=true\nmaxDisplayAd=3\nminDisplayAdTimeDifference=0\nadvertiseCount=2\n");
        int runs = 0;
        // The inner check starts only when the first overlay has closed; its continuation then
        // waits for the second overlay in turn.
        view()->displayAdNow([&] { view()->checkIfAdMustBeShown([&] { ++runs; }); });
        settle();
        QVERIFY(overlay());
        overlay()->onCloseCross();
        clock().advance(250);
        // The inner check has to ask the database first, so its overlay is not there right after
        // the fade-out.
        settle();
        QVERIFY(overlay());
        QCOMPARE(overlay()->currentIndex(), 1);
        QCOMPARE(runs, 0);
        overlay()->onCloseCross();
        clock().advance(250);
        QCOMPARE(runs, 1);
    }

    void theImageOpensOnlyWebLinks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::newRow("https") << 1 << QList<QUrl>{QUrl("https://example.org/eins?a=1")};
        // Nothing is opened for this link, yet the click still closes the overlay.
        QTest::newRow("script link") << 2 << QList<QUrl>{};
    }
    void theImageOpensOnlyWebLinks()
    {
        QFETCH(int, index);
        startOn(LIMITS_3_10);
        quiz->loader().database()->updateAdvertise(index);
        idle();
        view()->displayAdNow({});
        settle();
        QVERIFY(overlay());
        overlay()->onImageClick();
        // The quiz's platform supplies an opener that records the addresses instead of opening
        // them, which is what the cast relies on.
        auto *urls = static_cast<RecordingUrlOpener *>(&quiz->platform().urls());
        QTEST(urls->opened(), "opened");
        clock().advance(250);
        QVERIFY(!overlay());
    }

    // Both records of a display are stored, though made in the same millisecond, and the real back end
    // acknowledges each, so they leave the store.
    void theTrackingRecordsReachTheBackEnd()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        // arg() works on the appended part alone, so it never meets the percent escapes in the
        // limits.
        startOn(LIMITS_3_10 + QStringLiteral("quizId=allgemeinwissen\ndeepLinkUri=testquiz\ntrackingMethod=internal\ntrackUrl=%1/track\n")
                                  .arg(server.base())
                                  .toUtf8());
        // Tracking is switched on before the display, since its records are made along with it.
        quiz->model().setTrackingOn(true);
        quiz->loader().database()->updateAdvertise(1);
        idle();
        view()->displayAdNow({});
        settle();
        // The link appears decoded, and the order is that in which the records were stored.
        QCOMPARE(trackedScreens(), (QStringList{"Ad displayed", "Ad url displayed:https://example.org/eins?a=1"}));
        quiz->tracking().send();
        // The answers of the back end arrive through the event loop, which QTRY_VERIFY keeps
        // running while it repeats the check until its timeout.
        QTRY_VERIFY(trackedScreens().isEmpty());
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The include below is needed because the
// Q_OBJECT class stands in a source file rather than a header.
QTEST_GUILESS_MAIN(TestAds)
#include "tst_ads.moc"
