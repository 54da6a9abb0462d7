// quizctl package build and check on real ZIP files: a built package, checked and laid over an empty
// tree by the app's own unpacker, gives the quiz's assets/ tree (the new timestamp, no working database);
// packages with unsafe entries fail the check.
#include "QuizctlRun.h"
#include "../app/TestZip.h"
#include "util/PackageUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keys are paths relative to root, such as assets/properties.props, so trees under different roots
// compare directly. Hidden files are included; folders leave no entry, so an empty one goes
// unnoticed.
QMap<QString, QByteArray> readTree(const QString &root, const QString &below = QStringLiteral("assets"))
{
    QMap<QString, QByteArray> files;
    const QDir dir(root);
    QDirIterator it(dir.filePath(below), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(dir.relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// Goes into the hand-made packages that are to fail for another reason than a missing property
// file.
const QByteArray PROPERTIES = "quizId=q\ntimestamp=5\n";

} // namespace

// Each test works in its own temporary folder and judges quizctl by exit code and text: 0 for an
// accepted package, warnings included, 1 for a refused quiz or package, 2 for input that is no
// package at all.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    // Takes the sample quiz through build, check and unpack, then compares the result with the
    // source tree, after applying the two expected differences (database gone, timestamp raised)
    // to the expected side.
    void builtPackageUnpacksToTheQuizTree()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("update.zip");
        const QuizctlRun build = quizctl({"package", "build", QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR), "-o", zip});
        QCOMPARE(build.exitCode, 0);
        QVERIFY(build.out.contains("left out: assets/db/quiz.db\n"));

        const QuizctlRun check = quizctl({"package", "check", zip, "--json"});
        QCOMPARE(check.exitCode, 0);
        const QJsonObject report = check.json();
        QCOMPARE(report.value("errors").toArray(), QJsonArray());
        QCOMPARE(report.value("warnings").toArray(), QJsonArray());

        QMap<QString, QByteArray> expected = readTree(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR));
        // remove returns how many entries it took out, so this also proves the sample has a
        // database for the build to leave out.
        QVERIFY(expected.remove("assets/db/quiz.db") == 1);
        QByteArray &properties = expected["assets/properties.props"];
        // Checked first, because replace would silently do nothing if the sample's timestamp
        // changed. The new value is 86400000 ms, exactly one day, above the old one; the newlines
        // around it make the whole line match.
        QVERIFY(properties.contains("\ntimestamp=1796083200000\n"));
        properties.replace("\ntimestamp=1796083200000\n", "\ntimestamp=1796169600000\n");

        const QString device = dir.filePath("device");
        QVERIFY(QDir().mkpath(device));
        PackageUnpacker unpacker(device);
        QVERIFY(unpacker.unpack(zip));
        QCOMPARE(unpacker.skipped(), QStringList());
        const QMap<QString, QByteArray> unpacked = readTree(device);
        // Names are compared before contents, since QCOMPARE shows how the lists differ while the
        // QVERIFY below can only say that the maps do.
        QCOMPARE(unpacked.keys(), expected.keys());
        QVERIFY(unpacked == expected);

        QStringList installs;
        for (const QJsonValue &file : report.value("installs").toArray())
            installs << file["path"].toString();
        // QMap yields its keys sorted, so the report has to list its installs in path order too.
        QCOMPARE(installs, expected.keys());
    }

    // Both options override a default of the build: the given timestamp is written as it stands,
    // and the database travels along. That is allowed but announced, by the build on standard
    // error and by the check as a warning that leaves the exit code at 0.
    void timestampAndDatabaseOptions()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("update.zip");
        const QuizctlRun build = quizctl({"package", "build", QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR), "--timestamp", "1800000000000",
                                          "--with-database", "-o", zip});
        QCOMPARE(build.exitCode, 0);
        QVERIFY(build.err.contains("assets/db/quiz.db"));
        const QuizctlRun check = quizctl({"package", "check", zip});
        QCOMPARE(check.exitCode, 0);
        QVERIFY2(check.out.contains("warning: THE PACKAGE CARRIES assets/db/quiz.db: it replaces every player's settings, player id and local scores\n"),
                 check.out.constData());
        const QString device = dir.filePath("device");
        QVERIFY(QDir().mkpath(device));
        QVERIFY(PackageUnpacker(device).unpack(zip));
        const QMap<QString, QByteArray> unpacked = readTree(device);
        QVERIFY(unpacked.contains("assets/db/quiz.db"));
        QVERIFY(unpacked.value("assets/properties.props").contains("\ntimestamp=1800000000000\n"));
    }

    void buildRefuses_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("propertyLine");
        QTest::addColumn<QByteArray>("message");
        // The boundary case: a timestamp equal to the quiz's own is already refused.
        QTest::newRow("timestamp not newer") << QStringList{"--timestamp", "1796083200000"} << QByteArray()
                                             << QByteArray("timestamp 1796083200000 is not above the quiz's own 1796083200000");
        QTest::newRow("quiz failing its check") << QStringList{} << QByteArray("numberOfQuestions=12")
                                                << QByteArray("fails the props check; no package written");
    }

    // Works on a copy, because the appended property line must not reach the shared sample. A
    // refused build must also leave no ZIP behind.
    void buildRefuses()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, propertyLine);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString quiz = dir.filePath("quiz");
        QVERIFY(copyTree(QStringLiteral(QUIZ_SAMPLE_QUIZ_DIR), quiz));
        if (!propertyLine.isEmpty()) {
            QFile file(QDir(quiz).filePath("assets/properties.props"));
            QVERIFY(file.open(QIODevice::Append));
            file.write(propertyLine + '\n');
        }
        const QString zip = dir.filePath("update.zip");
        const QuizctlRun build = quizctl(QStringList{"package", "build", quiz, "-o", zip} + options);
        QCOMPARE(build.exitCode, 1);
        QVERIFY2(build.err.contains(message), build.err.constData());
        QVERIFY(!QFile::exists(zip));
    }

    void unsafePackagesFail_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("parent folder") << "../evil.txt" << QByteArray("error: unsafe entry '../evil.txt': a device skips it");
        // Starts inside assets yet climbs out: the first .. returns to the root, the second goes
        // above it.
        QTest::newRow("parent inside") << "assets/../../evil.txt" << QByteArray("error: unsafe entry 'assets/../../evil.txt': a device skips it");
        QTest::newRow("absolute") << "/etc/evil.txt" << QByteArray("error: unsafe entry '/etc/evil.txt': a device skips it");
        QTest::newRow("drive") << "C:/evil.txt" << QByteArray("error: unsafe entry 'C:/evil.txt': a device skips it");
        // This path stays below assets and is refused all the same.
        QTest::newRow("staging folder") << "assets/.update-staging/x" << QByteArray("error: unsafe entry 'assets/.update-staging/x': a device skips it");
        // The empty entry makes the test build a package without a property file.
        QTest::newRow("no property file") << QString() << QByteArray("error: no assets/properties.props: devices would download the package again");
    }

    void unsafePackagesFail()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString zip = dir.filePath("bad.zip");
        QList<QPair<QString, QByteArray>> entries{{"assets/text/about.html", "<p>x</p>"}};
        if (entry.isEmpty())
            entries << qMakePair(QStringLiteral("assets/img/x.png"), QByteArray("png"));
        else
            entries << qMakePair(QStringLiteral("assets/properties.props"), PROPERTIES) << qMakePair(entry, QByteArray("evil"));
        QVERIFY(writeZip(zip, entries));
        const QuizctlRun check = quizctl({"package", "check", zip});
        QCOMPARE(check.exitCode, 1);
        QVERIFY2(check.out.contains(message), check.out.constData());
    }

    // One property file and images 1 to 4096 make 4097 entries, just one over the limit.
    void tooManyEntriesFail()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("many.zip");
        QList<QPair<QString, QByteArray>> entries{{"assets/properties.props", PROPERTIES}};
        for (int i = 1; i < 4097; ++i)
            entries << qMakePair(QStringLiteral("assets/img/x%1.png").arg(i), QByteArray("x"));
        QVERIFY(writeZip(zip, entries));
        const QuizctlRun check = quizctl({"package", "check", zip});
        QCOMPARE(check.exitCode, 1);
        // On a failure only the last 400 bytes of the output are shown, enough for the closing
        // messages.
        QVERIFY2(check.out.contains("error: 4097 entries, more than a device unpacks (4096)\n"), check.out.right(400).constData());
        QVERIFY(check.out.contains("error: the app's unpacker refuses the package (damaged or over its limits)\n"));
    }

    // The content begins with the letters PK, as a ZIP does, but no archive follows.
    void notAZipIsBadInput()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("not.zip"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK no archive");
        // Closing flushes the bytes to disk before the other process reads them.
        file.close();
        const QuizctlRun check = quizctl({"package", "check", file.fileName()});
        QCOMPARE(check.exitCode, 2);
        QVERIFY(check.err.startsWith("quizctl: "));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
