#include "TestQuiz.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The app's executable on the test's quiz and a storage folder. Its standard error is kept, so that a
// test can read what the running app logged.
class App
{
public:
    App(const TestQuiz &quiz, const QString &storageDir, const QStringList &extra = {})
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] { m_log += m_process.readAllStandardError(); });
        m_process.start(QStringLiteral(QUIZ_APP_BINARY),
                        QStringList{"--app-dir", quiz.appDir(), "--storage-dir", storageDir, "--silent"} + extra);
    }
    ~App()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    QProcess &process() { return m_process; }
    const QByteArray &log() const { return m_log; }

    // Runs the start to its end: true when it quit by itself with exit code 0.
    bool finishes()
    {
        return m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Whether the start came to the home menu itself: with --quit-after-menu it then prints its figures.
    bool cameToTheMenu() { return m_process.readAllStandardOutput().contains("menu epoch-ms="); }

private:
    QProcess m_process;
    QByteArray m_log;
};

// The process that holds the lock on a storage folder, 0 when none does.
qint64 lockHolder(const QString &storageDir)
{
    qint64 pid = 0;
    QString host, application;
    return QLockFile(QDir(storageDir).filePath("quiz.lock")).getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace

// One app per storage folder, with real processes: a second start on the folder of a running app hands
// over to it and quits, and the running app brings its window to the front.
class TestInstance : public QObject
{
    Q_OBJECT
private slots:
    void oneAppRunsPerStorageFolder()
    {
        TestQuiz quiz;
        quiz.installSampleQuiz();
        App first(quiz, quiz.storageDir());
        QTRY_COMPARE_WITH_TIMEOUT(lockHolder(quiz.storageDir()), first.process().processId(), 60000);

        // A start without a link on the same folder: it does not come to the menu beside the first.
        App second(quiz, quiz.storageDir(), {"--quit-after-menu"});
        QVERIFY(second.finishes());
        QVERIFY(!second.cameToTheMenu());
        QTRY_VERIFY_WITH_TIMEOUT(first.log().contains("invocation: a later start brought the window to the front"), 60000);
        QCOMPARE(first.process().state(), QProcess::Running);

        // Another folder is another app.
        QTemporaryDir otherStorage;
        App other(quiz, otherStorage.path(), {"--quit-after-menu"});
        QVERIFY(other.finishes());
        QVERIFY(other.cameToTheMenu());

        // Killed, the first leaves its lock file and its socket behind; the next start runs all the same.
        first.process().kill();
        QVERIFY(first.process().waitForFinished(10000));
        App next(quiz, quiz.storageDir(), {"--quit-after-menu"});
        QVERIFY(next.finishes());
        QVERIFY(next.cameToTheMenu());
        // It quit normally and leaves nothing behind for the start after it.
        QCOMPARE(lockHolder(quiz.storageDir()), 0);
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
