#include "BackendProcess.h"
#include "TestQuiz.h"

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

// The requests of the start-up and the home screen among all that the back end answered.
Counts startUpRequests(const BackendProcess &backend)
{
    Counts counts = backend.requestCounts();
    counts.removeIf([](const auto &entry) { return !QStringList{VERSION, UID, NEWS, GROUPS}.contains(entry.key()); });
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

    HomeView *home() const { return qobject_cast<HomeView *>(navigator->activeView()); }
    DisplayAd *overlay() const
    {
        for (QObject *popup : navigator->popups())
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
