#include "BackendProcess.h"
#include "TestQuiz.h"

#include "QuizMain.h"

#include "component/ConfirmMsg.h"
#include "component/DisplayAd.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"
#include "views/HomeView.h"
#include "views/ViewRegistration.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Counts = QMap<QString, int>;
const QString VERSION = QStringLiteral("GET /content/:quiz/version");
const QString UID = QStringLiteral("GET /uid");
const QString NEWS = QStringLiteral("GET /news/:quiz");
const QString GROUPS = QStringLiteral("GET /group/all/:uid");

// The requests of the start-up and the home screen (or those of routes) among all that the back end answered.
Counts startUpRequests(const BackendProcess &backend, const QStringList &routes = {VERSION, UID, NEWS, GROUPS})
{
    Counts counts = backend.requestCounts();
    counts.removeIf([&routes](const auto &entry) { return !routes.contains(entry.key()); });
    return counts;
}

// The sample quiz as it ships, its addresses at base and its advertising on.
void installSampleQuizAgainst(TestQuiz &quiz, const QString &base)
{
    quiz.installSampleQuiz();
    QFile file(quiz.appDir() + QStringLiteral("/assets/properties.props"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray text = file.readAll();
    file.close();
    quiz.writeProperties(text.replace("http://127.0.0.1:1", base.toUtf8()).replace("displayAd=false", "displayAd=true"));
}
// Stands in for the app's window: it draws the screen on top with an item of its own, builds a home
// screen's layout at once (as the screen's QML reports when it is loaded), and lets a covered screen go
// once the next one has faded in.
class StandInWindow : public QObject
{
public:
    explicit StandInWindow(ViewNavigator &navigator)
        : m_navigator(navigator)
    {
        connect(&navigator, &ViewNavigator::activeViewChanged, this, &StandInWindow::draw);
        draw();
    }

private:
    void draw()
    {
        m_item = std::make_unique<QObject>(); // the item of the screen before goes
        QObject *view = m_navigator.activeView();
        if (!view)
            return;
        m_navigator.drawnBy(view, m_item.get());
        if (auto *home = qobject_cast<HomeView *>(view))
            home->creationComplete();
    }

    ViewNavigator &m_navigator;
    std::unique_ptr<QObject> m_item;
};
} // namespace

// What the app asks of the back end, counted in the real back end's access log: each case starts a back
// end of its own.
class TestRequests : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir serverDir;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<ViewNavigator> navigator;
    std::unique_ptr<QuizMain> app; // the app's own navigator instead of the case's
    std::unique_ptr<StandInWindow> window;

    ViewNavigator *stack() const { return app ? app->navigator() : navigator.get(); }
    HomeView *home() const { return qobject_cast<HomeView *>(stack()->activeView()); }
    DisplayAd *overlay() const
    {
        for (QObject *popup : stack()->popups())
            if (auto *ad = qobject_cast<DisplayAd *>(popup))
                return ad;
        return nullptr;
    }
    // Lets the database, the network and mock time run until condition holds.
    bool until(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 500 && !condition(); ++i) {
            quiz->loader().dbConnection()->waitForIdle();
            QTest::qWait(5);
            quiz->platform().clock().advance(50);
        }
        return condition();
    }
    // A start of the app: the first home screen's start-up until its menu shows.
    void start()
    {
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        navigator->pushView(QStringLiteral("HomeView"));
        home()->creationComplete();
        QVERIFY(until([this] { return home()->isLoadSettingsDone() && (overlay() || home()->innerContentVisible()); }));
    }

private slots:
    void init()
    {
        backend = std::make_unique<BackendProcess>(serverDir.path());
        QVERIFY(backend->port() != 0);
        backend->admin({"news", "set", "allgemeinwissen", "Neue Fragen jede Woche"});
    }
    void cleanup()
    {
        window.reset();
        app.reset();
        navigator.reset();
        quiz.reset();
        backend.reset();
    }

    // Two starts of a new player with the taps of a first start: the overlay closed, the prompt
    // answered, a game begun and left, the about page and back. Each run asks once for the content
    // version, the first for a player id; each home screen once for the news and the groups.
    void eachRunAndHomeScreenAsksOnce()
    {
        quiz = std::make_unique<TestQuiz>();
        installSampleQuizAgainst(*quiz, backend->base());
        start();
        QVERIFY(until([this] { return overlay() && home()->consentDialog(); }));
        quiz->platform().clock().advance(2500); // the overlay and its close cross are in
        overlay()->onCloseCross();
        QVERIFY(until([this] { return !overlay(); }));
        home()->consentDialog()->onOkButton();
        home()->onNewGame();
        QVERIFY(until([this] { return navigator->activeViewName() == QLatin1String("GameView"); }));
        navigator->popToFirstView(); // a new home screen
        home()->creationComplete();
        home()->onAbout();
        navigator->popView(); // and another
        home()->creationComplete();
        QTRY_COMPARE(startUpRequests(*backend), (Counts{{VERSION, 1}, {UID, 1}, {NEWS, 3}, {GROUPS, 3}}));

        navigator.reset();
        quiz->restart();
        start();
        QVERIFY(until([this] { return !home()->newsMessage().isEmpty(); }));
        quiz->loader().dbConnection()->waitForIdle();
        backend->stop();
        QCOMPARE(startUpRequests(*backend), (Counts{{VERSION, 2}, {UID, 1}, {NEWS, 4}, {GROUPS, 4}}));
    }

    // A cold start through an invitation link: the first home screen takes the link's code once its
    // layout is built and the join screen covers it at once, and the start-up goes on without it. Back
    // home, the consent prompt shows, once in the run; the run asked once for the content version and
    // once for a player id.
    void aColdStartThroughALinkKeepsItsStartUp()
    {
        quiz = std::make_unique<TestQuiz>();
        installSampleQuizAgainst(*quiz, backend->base());
        app = std::make_unique<QuizMain>(quiz->services());
        window = std::make_unique<StandInWindow>(*app->navigator());
        app->start({QStringLiteral("allgemeinquiz://data?code=K7XP4Q")});
        QCOMPARE(stack()->activeViewName(), QStringLiteral("JoinGroupView"));
        QVERIFY(until([this] { return !quiz->model().uid().isEmpty(); }));
        QVERIFY(quiz->loader().databaseReady());
        QVERIFY(quiz->model().dict());
        QVERIFY(until([this] { return !app->splashVisible(); })); // the player sees the join screen
        QCOMPARE(stack()->activeViewName(), QStringLiteral("JoinGroupView"));

        stack()->popView();
        QVERIFY(until([this] { return home()->consentDialog() != nullptr; }));
        home()->consentDialog()->onCancelButton();
        home()->onAbout();
        stack()->popView();
        QVERIFY(until([this] { return home()->innerContentVisible(); }));
        QVERIFY(!home()->consentDialog());
        quiz->loader().dbConnection()->waitForIdle();
        backend->stop();
        QCOMPARE(startUpRequests(*backend, {VERSION, UID}), (Counts{{VERSION, 1}, {UID, 1}}));
    }

    void aFooterTapDuringTheUpdateKeepsTheStartUp_data()
    {
        QTest::addColumn<QByteArray>("tap");
        QTest::addColumn<QString>("screen");
        QTest::newRow("Impressum") << QByteArray("onImpressum") << "ImpressumView";
        QTest::newRow("Über") << QByteArray("onAbout") << "AboutView";
        QTest::newRow("Einstellungen") << QByteArray("onSettings") << "SettingsView";
    }
    // A footer tap while the update waits for the back end covers the first home screen. The update ends
    // under the screen on top, and the start-up goes on: the database is opened, the catalogue read, a
    // player id fetched, the groups loaded. Back home, the run's advertising check is made and the menu
    // shows; the run asked once for the version and the player id, and each step once for the groups.
    void aFooterTapDuringTheUpdateKeepsTheStartUp()
    {
        QFETCH(QByteArray, tap);
        QFETCH(QString, screen);
        quiz = std::make_unique<TestQuiz>();
        installSampleQuizAgainst(*quiz, backend->base());
        navigator = std::make_unique<ViewNavigator>();
        registerViews(*navigator, quiz->viewContext());
        window = std::make_unique<StandInWindow>(*navigator);
        navigator->pushView(QStringLiteral("HomeView"));
        QVERIFY(home()->updateAreaVisible());
        QVERIFY(QMetaObject::invokeMethod(home(), tap.constData()));
        QCOMPARE(navigator->activeViewName(), screen);
        QVERIFY(until([this] { return !quiz->model().uid().isEmpty(); }));
        QVERIFY(quiz->loader().databaseReady());
        QVERIFY(quiz->model().dict());
        QCOMPARE(navigator->activeViewName(), screen);

        navigator->popView();
        QVERIFY(!home()->updateAreaVisible());
        QVERIFY(until([this] { return overlay() != nullptr; }));
        quiz->platform().clock().advance(2500); // the overlay and its close cross are in
        overlay()->onCloseCross();
        QVERIFY(home()->innerContentVisible());
        quiz->loader().dbConnection()->waitForIdle();
        backend->stop();
        QCOMPARE(startUpRequests(*backend, {VERSION, UID, GROUPS}), (Counts{{VERSION, 1}, {UID, 1}, {GROUPS, 2}}));
    }

    // The self-test loads every screen of the quiz in both layouts, the home screen with its start-up
    // among them, and asks the back end of its addresses nothing.
    void theSelfTestReachesNoBackEnd()
    {
        QTemporaryDir dir;
        TestQuiz sample;
        installSampleQuizAgainst(sample, backend->base());
        QProcess app;
        app.setProgram(QStringLiteral(QUIZ_APP_BINARY));
        app.setArguments({"--self-test", "--app-dir", sample.appDir(), "--storage-dir", dir.path()});
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start();
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        backend->stop();
        QCOMPARE(backend->requestCounts(), Counts{});
    }
};

QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
