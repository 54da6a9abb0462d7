/*
 * Checks which of two places is chosen for the sample quiz: a folder beside the executable if it
 * exists, otherwise share/quiz below the parent folder. Each row creates its folders in a fresh
 * temporary root, so that the choice rests on them alone.
 */
#include "platform/AppDirs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The application folder the program uses without --app-dir, found next to the executable.
class TestAppDirs : public QObject
{
    Q_OBJECT
private slots:
    void sampleQuizNextToTheProgram_data()
    {
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QStringList>("folders"); // made below the temporary root
        QTest::addColumn<QString>("expected");

        // Both places exist here, so the row fixes their order: the one beside the program wins.
        QTest::newRow("build tree") << "build/app" << QStringList{"build/app/sample-quiz", "build/share/quiz/sample-quiz"}
                                    << "build/app/sample-quiz";
        QTest::newRow("installed") << "prefix/bin" << QStringList{"prefix/share/quiz/sample-quiz"}
                                   << "prefix/share/quiz/sample-quiz";
        // The path is returned although nothing exists there; the caller has to deal with a
        // missing folder.
        QTest::newRow("installed, no quiz there") << "prefix/bin" << QStringList{"prefix/bin"}
                                                  << "prefix/share/quiz/sample-quiz";
        // The expected path has no ".." left, so the result is cleaned and not merely joined.
        QTest::newRow("executable folder given with ..") << "prefix/lib/../bin" << QStringList{"prefix/lib", "prefix/bin", "prefix/share/quiz/sample-quiz"}
                                                         << "prefix/share/quiz/sample-quiz";
    }
    void sampleQuizNextToTheProgram()
    {
        QFETCH(QString, executableDir);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir root;
        for (const QString &folder : std::as_const(folders))
            QVERIFY(QDir(root.path()).mkpath(folder));
        QCOMPARE(AppDirs::sampleQuizDir(root.filePath(executableDir)), root.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestAppDirs)
#include "tst_appdirs.moc"
