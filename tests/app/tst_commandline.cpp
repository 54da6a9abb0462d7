/*
 * Starts the built executable as a separate process for each data row and checks its output, its
 * exit and the storage folder it was given. The data function pairs arguments with texts that must
 * all occur in the output, and the test function appends a temporary storage folder to the
 * arguments before the start.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The app's executable asked for its help or version: it answers on standard output and quits with 0,
// before it reads a quiz or touches the player's storage.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersionAnswerAndQuit_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QStringList help{"Usage:", "--help", "--version", "--storage-dir <dir>", "--render-kit <dir>", "--device <phone|tablet>", "url"};
        // The literals join at compile time, so QUIZ_VERSION_TEXT has to be a string literal. The
        // newline ends the match, so a version with anything behind it would fail.
        const QStringList version{"quiz " QUIZ_VERSION_TEXT "\n"};
        QTest::newRow("--help") << QStringList{"--help"} << help;
        QTest::newRow("-h") << QStringList{"-h"} << help;
        QTest::newRow("--help among others") << QStringList{"--silent", "--help", "--device", "tablet"} << help;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
    }
    void helpAndVersionAnswerAndQuit()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QTemporaryDir storage;
        QProcess quiz;
        // Standard error passes through to the test's own, which keeps diagnostics visible and out
        // of the text read below.
        quiz.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quiz.start(QStringLiteral(QUIZ_EXECUTABLE), arguments << "--storage-dir" << storage.path());
        QVERIFY(quiz.waitForFinished(20000)); // a started app would not quit
        QCOMPARE(quiz.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quiz.exitCode(), 0);
        const QString out = QString::fromUtf8(quiz.readAllStandardOutput());
        for (const QString &text : expected)
            QVERIFY2(out.contains(text), qPrintable(text + " missing in:\n" + out));
        QVERIFY(!out.contains("Unknown option"));
        QCOMPARE(QDir(storage.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
