// Closing the window ends the app with exit code 0 in every state, dialogs open or not. Each state runs
// in a child process of this test that builds the app as main() does (the application object, then the
// QML shell on it), brings the app into the state, closes the window and leaves the event loop; the
// objects then go in main()'s order.
#include "TestQuiz.h"

#include "QmlShell.h"
#include "QuizMain.h"
#include "component/ConfirmMsg.h"
#include "platform/Platform.h"
#include "views/GameView.h"
#include "views/HomeView.h"
#include "views/SettingsView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace {
const char *const STATE_VARIABLE = "QUIZ_SHUTDOWN_STATE";

// Lets the app run (events and mock time) until condition holds; false when it never does.
bool until(TestQuiz &quiz, const std::function<bool()> &condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i) {
        QTest::qWait(2);
        quiz.platform().clock().advance(10);
    }
    return condition();
}

template<class View>
View *top(AbstractMain &main)
{
    return qobject_cast<View *>(main.navigator()->activeView());
}

int runState(const QString &state)
{
    TestQuiz quiz;
    quiz.installSampleQuiz();
    quiz.answerUid(QStringLiteral("uid-1"));

    QuizMain main(quiz.services());
    QmlShell shell(quiz.services());
    if (!shell.show())
        return 2;
    main.start({});
    if (!until(quiz, [&] { return top<HomeView>(main) && top<HomeView>(main)->consentDialog(); }))
        return 3;
    if (state != QLatin1String("consent")) {
        top<HomeView>(main)->consentDialog()->onCancelButton();
        if (state == QLatin1String("reset")) {
            top<HomeView>(main)->onSettings();
            if (!until(quiz, [&] { return top<SettingsView>(main); }))
                return 4;
            top<SettingsView>(main)->onResetButton();
        } else if (state != QLatin1String("menu")) {
            top<HomeView>(main)->onNewGame();
            if (!until(quiz, [&] { return top<GameView>(main) && top<GameView>(main)->answersVisible(); }))
                return 5;
            if (state == QLatin1String("Beenden"))
                top<GameView>(main)->onBackButton();
            else
                top<GameView>(main)->onJokerTel();
        }
    }
    if (state != QLatin1String("menu") && main.navigator()->popups().isEmpty())
        return 6;
    QMetaObject::invokeMethod(shell.window(), &QWindow::close, Qt::QueuedConnection);
    return QGuiApplication::exec();
}
} // namespace

class TestShutdown : public QObject
{
    Q_OBJECT
private slots:
    void closingTheWindowExitsWithZero_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("consent prompt at the first start") << "consent";
        QTest::newRow("menu without dialog") << "menu";
        QTest::newRow("Beenden") << "Beenden";
        QTest::newRow("telephone answer") << "joker";
        QTest::newRow("reset question") << "reset";
    }
    void closingTheWindowExitsWithZero()
    {
        QFETCH(QString, state);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(STATE_VARIABLE), state);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.right(3000).constData());
        QVERIFY2(child.exitCode() == 0, output.right(3000).constData());
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString state = qEnvironmentVariable(STATE_VARIABLE);
    if (!state.isEmpty())
        return runState(state);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
