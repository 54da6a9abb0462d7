/*
 * Drives the start of the app in mock time and checks which screen opens, when, and with which
 * invitation code. A TestQuiz supplies the services and the clock, and TestMain puts counting
 * screens in place of the real ones. In the link cases a link's code goes into the model, waits
 * there until the clock has moved far enough, and ends as the data of a join-group screen, where
 * joinCodes() finds it. Mock time stands still between calls, so the cases can check the last
 * millisecond before an event and the event itself. Handing over to a running app needs a second
 * thread, and the start-up image a real process of the app.
 */
#include "component/SocialSharingHighscore.h"
#include "TestQuiz.h"

#include "AbstractMain.h"
#include "DynamicSuperSplashScreen.h"
#include "data/ModelLocator.h"
#include "platform/AppInvocation.h"
#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"
#include "views/AbstractView.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

class ActivationCountingView : public AbstractView
{
public:
    using AbstractView::AbstractView;
    // Static because the navigator makes the screens through a factory and the cases hold no
    // pointer to them. The count outlives a case, so a case that reads it sets it to 0 first.
    static inline int activations = 0;
    void onActivated() override { ++activations; }
};

// The application object with two stand-in screens: a first screen and the join-group screen.
class TestMain : public AbstractMain
{
public:
    // Both names must be registered before start(), which opens the first screen by name. The
    // factories run later, after this constructor has returned, so each keeps its own copy of the
    // context.
    explicit TestMain(AppServices &services)
        : AbstractMain(services)
    {
        setFirstView("FirstView");
        const ViewContext context = services.viewContext();
        for (const char *name : {"FirstView", "JoinGroupView"})
            navigator()->registerView(QLatin1String(name), QUrl(), [context] { return new ActivationCountingView(context); });
    }
    // Gives one code for each join-group screen on the stack. Comparing with a list of one code
    // therefore checks the code and also that the screen was not opened twice.
    QStringList joinCodes()
    {
        QStringList codes;
        for (const auto &entry : navigator()->entries())
            if (entry.name == "JoinGroupView")
                codes << entry.data.value("code").toString();
        return codes;
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void invitationCode_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("code");
        QTest::newRow("invitation link") << "allgemeinquiz://data?code=K7XP4Q" << "K7XP4Q";
        // Cutting after the first // leaves "data?code=AB//CD", and removing the marker leaves
        // "AB//CD". A cut at the last // would give "CD".
        QTest::newRow("only the first // counts") << "allgemeinquiz://data?code=AB//CD" << "AB//CD";
        // After the scheme is cut off, "data?code=data?code=X" remains. One marker goes and the
        // second counts as part of the code.
        QTest::newRow("marker removed once") << "s://data?code=data?code=X" << "data?code=X";
        QTest::newRow("no marker") << "s://K7XP4Q" << "K7XP4Q";
        // Without // nothing is cut off in front, and the marker is still removed.
        QTest::newRow("no scheme separator") << "data?code=K7" << "K7";
    }
    void invitationCode()
    {
        QFETCH(QString, url);
        QFETCH(QString, code);
        QCOMPARE(AbstractMain::invitationCode(url), code);
    }

    void startsWithTheFirstScreenUnderTheStartUpImageForTwoSeconds()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        TestMain main(quiz.services());
        main.start({});
        QCOMPARE(main.navigator()->activeViewName(), "FirstView");
        QCOMPARE(quiz.model().applicationDPI(), 160);
        QCOMPARE(quiz.model().runtimeDPI(), 160);
        // The image must still show at 1999 ms and be gone at 2000 ms, so the two steps pin the
        // limit to the millisecond.
        quiz.platform().clock().advance(1999);
        QVERIFY(main.splashVisible());
        quiz.platform().clock().advance(1);
        QVERIFY(!main.splashVisible());
        quiz.platform().clock().advance(10000);
        QVERIFY(main.joinCodes().isEmpty()); // a start without link never opens the join-group screen
    }

    // The invitation that a group's share bar writes, opened as the app's link, leads to joining that group.
    void aSharedInvitationOpensTheJoinGroupScreen_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QString>("code");
        QTest::newRow("sample quiz") << QByteArray("allgemeinquiz") << "K7XP4Q";
        QTest::newRow("other quiz") << QByteArray("quiz-nord") << "ZX81AB";
    }
    // Ties the writer of the link to its reader: the share bar builds it from the deepLinkUri
    // property, and the same text then goes into start(). If one side changes its form alone, this
    // case fails.
    void aSharedInvitationOpensTheJoinGroupScreen()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(QString, code);
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\ndeepLinkUri=" + scheme + "\n");
        SocialSharingHighscore bar(quiz.model(), quiz.loader(), quiz.platform());
        bar.build();
        bar.setTitle("Klasse 7b");
        bar.setCode(code);
        // The link is taken as the last word of the message. It must therefore end the message and
        // hold no space, while the space in the title "Klasse 7b" does no harm.
        const QString link = bar.shareMessage().section(QLatin1Char(' '), -1);
        QCOMPARE(link, QString::fromLatin1(scheme) + "://data?code=" + code);

        TestMain main(quiz.services());
        main.start({link});
        quiz.platform().clock().advance(2500);
        QCOMPARE(main.joinCodes(), QStringList{code});
    }

    void aLinkOpensTheJoinGroupScreenOnceAfter2500ms()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        TestMain main(quiz.services());
        main.start({"allgemeinquiz://data?code=K7XP4Q"});
        // The code is in the model as soon as start() returns, long before the join-group screen
        // opens.
        QCOMPARE(quiz.model().codeToInvoke(), "K7XP4Q");
        quiz.platform().clock().advance(2499);
        QVERIFY(main.joinCodes().isEmpty());
        quiz.platform().clock().advance(1);
        QCOMPARE(main.joinCodes(), QStringList{"K7XP4Q"});
        // Delivery empties the model's code, so the later 10000 ms find nothing to deliver again.
        QVERIFY(quiz.model().codeToInvoke().isEmpty());
        quiz.platform().clock().advance(10000);
        QCOMPARE(main.joinCodes(), QStringList{"K7XP4Q"});
    }

    void twoLinksWithin2500msDeliverTheSecondCodeOnce()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        TestMain main(quiz.services());
        main.start({});
        main.onInvoke({"allgemeinquiz://data?code=FIRST1"});
        quiz.platform().clock().advance(1000);
        main.onInvoke({"allgemeinquiz://data?code=SECOND"});
        // Now 2500 ms have passed since the first link but 1500 ms since the second. The first
        // link's wait ends here and delivers the code the model holds by then, "SECOND".
        quiz.platform().clock().advance(1500);
        QCOMPARE(main.joinCodes(), QStringList{"SECOND"});
        // This goes past 3500 ms, where the second link's own 2500 ms end; no second screen may
        // open.
        quiz.platform().clock().advance(5000);
        QCOMPARE(main.joinCodes(), QStringList{"SECOND"});
    }

    void aCodeTakenByTheHomeScreenIsNotDeliveredAgain()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        TestMain main(quiz.services());
        main.start({"allgemeinquiz://data?code=K7XP4Q"});
        // The wait begun by start() still runs out, but delivery goes by the model's code at that
        // moment, and an empty one opens no screen.
        quiz.model().setCodeToInvoke(QString()); // the home screen consumed it
        quiz.platform().clock().advance(5000);
        QVERIFY(main.joinCodes().isEmpty());
    }

    void activationReachesTheScreenOnlyOnceTheDatabaseWasAskedFor()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        TestMain main(quiz.services());
        // The counter is shared by every case of this program, so it starts from 0 here.
        ActivationCountingView::activations = 0;
        main.onActivated(); // no screen yet
        main.start({});
        main.onActivated(); // the database has not been asked for yet
        QCOMPARE(ActivationCountingView::activations, 0);
        // The first screen is on the stack since start(); this flag alone makes the difference
        // between the call before, which is not passed on, and the next one, which is.
        quiz.loader().setDatabaseReady(true);
        main.onActivated();
        QCOMPARE(ActivationCountingView::activations, 1);
    }

    // A later start on the folder of the running app hands its arguments over, with a link or without,
    // however it names the folder; the running app holds them until it delivers. Another folder is
    // another app.
    void aLaterStartHandsItsArgumentsToTheRunningApp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder"); // <storage>: the running app's storage folder, <link>: a link to it
        QTest::newRow("link") << QStringList{"allgemeinquiz://data?code=K7XP4Q"} << "<storage>";
        QTest::newRow("no link") << QStringList{} << "<storage>";
        QTest::newRow("folder with ./ and a trailing slash") << QStringList{} << "<storage>/./";
        QTest::newRow("folder through a symbolic link") << QStringList{} << "<link>";
    }
    void aLaterStartHandsItsArgumentsToTheRunningApp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        TestQuiz quiz;
        const QString alias = quiz.storageDir() + "-alias";
        QVERIFY(QFile::link(quiz.storageDir(), alias));
        AppInvocation running(quiz.storageDir());
        // The first claim on a folder makes this object the running app, and it must come before
        // the later start, which would otherwise find nobody to hand over to.
        QCOMPARE(running.claim({}), AppInvocation::Claim::Running);
        QSignalSpy invoked(&running, &AppInvocation::invoked);

        // The later start waits for the running app's answer, which this thread's event loop gives.
        std::atomic<bool> done = false;
        // Starts with the value that the case does not expect, so a claim that was never made
        // cannot pass for a handover.
        AppInvocation::Claim claim = AppInvocation::Claim::Running;
        // The later start needs a thread of its own because claim() blocks until it is answered.
        // The claim is stored before done is set, so it is complete once this thread sees done.
        std::thread later([&] {
            AppInvocation invocation(QString(folder).replace("<storage>", quiz.storageDir()).replace("<link>", alias));
            claim = invocation.claim(arguments);
            done = true;
        });
        // Waiting here keeps the event loop running. Calling join() straight away would stop the
        // loop that has to answer, and both threads would wait for each other.
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        later.join();
        QFile::remove(alias);
        QCOMPARE(claim, AppInvocation::Claim::HandedOver);
        // The arguments have arrived but are held back until startDelivering(). The rows without a
        // link also expect one signal then, with an empty list.
        QCOMPARE(invoked.count(), 0);
        running.startDelivering();
        QCOMPARE(invoked.count(), 1);
        QCOMPARE(invoked.first().first().toStringList(), arguments);

        // A folder inside the running app's folder is still another folder, so this claim makes a
        // running app of its own.
        AppInvocation otherQuiz(quiz.storageDir() + "/other");
        QCOMPARE(otherQuiz.claim({"x://data?code=1"}), AppInvocation::Claim::Running);
    }

    void startUpImageChoice_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("dpi");
        // The entries are the images for the three density classes on this screen; the image shown
        // is the one for the class that the device falls into.
        QTest::addColumn<QStringList>("entries"); // 160, 240, 320
        QTest::addColumn<QString>("shown");

        QTest::newRow("phone") << QSize(480, 800) << 240.0 << QStringList{"bg_dpi_160", "bg_dpi_240", "bg_dpi_320"} << "bg_dpi_240";
        // The size 640 x 960 changes the 320 entry alone, and 326 dpi falls into the 320 class, so
        // the special image is shown.
        QTest::newRow("iPhone 4 screen") << QSize(640, 960) << 326.0
                                         << QStringList{"bg_dpi_160", "bg_dpi_240", "bg_dpi_320_iphone4"} << "bg_dpi_320_iphone4";
        // On a tablet's size all three entries change to their Tablet images. 264 dpi falls into
        // the 240 class.
        QTest::newRow("tablet") << QSize(1536, 2048) << 264.0
                                << QStringList{"bg_dpi_160Tablet", "bg_dpi_240Tablet", "bg_dpi_320Tablet"} << "bg_dpi_240Tablet";
        QTest::newRow("density above 320 gets the 320 entry") << QSize(1080, 1920) << 420.0
                                                              << QStringList{"bg_dpi_160", "bg_dpi_240", "bg_dpi_320"} << "bg_dpi_320";
    }
    void startUpImageChoice()
    {
        QFETCH(QSize, screen);
        QFETCH(double, dpi);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        quiz.platform().device().setScreenResolution(screen);
        quiz.platform().device().setScreenDpi(dpi);
        DynamicSuperSplashScreen splash(quiz.model(), quiz.platform().device());
        // The choice depends on the screen's size, so it is made after the device has its values
        // and before an image is asked for.
        splash.choose();
        QCOMPARE((QStringList{splash.imageFor(160), splash.imageFor(240), splash.imageFor(320)}), entries);
        QCOMPARE(splash.imageUrlFor(quiz.platform().device().dpiClass()), QUrl("qrc:/splash/" + shown + ".png"));
    }

    // The app itself, started on the sample quiz: its window draws the start-up image before any image
    // is decoded, and its figures of the start name the first frame and then the menu.
    void theAppDrawsTheStartUpImageBeforeDecodingAnImage()
    {
        TestQuiz quiz;
        quiz.installSampleQuiz();
        QProcess app;
        app.setProgram(QStringLiteral(QUIZ_APP_BINARY));
        app.setArguments({"--app-dir", quiz.appDir(), "--storage-dir", quiz.storageDir(), "--silent", "--quit-after-menu"});
        // The figures are read from standard output, which must hold exactly two lines; messages
        // on the error channel go to the test's own output instead.
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start();
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(app.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The groups are the name, the time, the peak memory and the number of decoded images.
        const QRegularExpression figures("^(first-frame|menu) epoch-ms=(\\d+) peak-rss-kib=(\\d+) decoded-images=(\\d+)$");
        const auto first = figures.match(lines[0]);
        const auto menu = figures.match(lines[1]);
        QVERIFY2(first.hasMatch(), qPrintable(lines[0]));
        QVERIFY2(menu.hasMatch(), qPrintable(lines[1]));
        QCOMPARE(first.captured(1), "first-frame");
        QCOMPARE(first.captured(4), "0");
        QCOMPARE(menu.captured(1), "menu");
        // Equal times are allowed, as both events can fall into one millisecond.
        QVERIFY(menu.captured(2).toLongLong() >= first.captured(2).toLongLong());
        QVERIFY(first.captured(3).toLongLong() > 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
