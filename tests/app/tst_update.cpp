#include "BackEnd.h"
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "component/Progressbar.h"
#include "data/ModelLocator.h"
#include "platform/HttpClient.h"
#include "platform/Platform.h"
#include "util/PackageUnpacker.h"
#include "util/PropertyFileLoader.h"
#include "util/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {
QByteArray props(qint64 timestamp, const QString &base)
{
    return QStringLiteral("quizId=allgemeinwissen\ntimestamp=%1\ncheckurl=%2/content/allgemeinwissen/version\n"
                          "updateurl=%2/content/allgemeinwissen/package/\n")
        .arg(timestamp)
        .arg(base)
        .toUtf8();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kUnreachable = QStringLiteral("http://127.0.0.1:1");
} // namespace

// One update step as the home screen runs it, with the labels it showed and how often it ended.
struct UpdateRun {
    Progressbar bar;
    int skipShown = 0;
    QStringList labels;
    UpdateHelper helper{&bar, [this] { ++skipShown; }};
    QSignalSpy done{&helper, &UpdateHelper::updateDone};

    UpdateRun()
    {
        QObject::connect(&bar, &Progressbar::labelChanged, [this] { labels << bar.label(); });
        PropertyFileLoader::getInstance(); // reads the timestamp in use before the copy, as the app does
        helper.copyAssetsToLocal();
        helper.checkForNewOnlineAssets();
    }
    bool waitForEnd() { return done.count() > 0 || done.wait(10000); }
};

class TestUpdate : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;

    QString storage(const QString &relative) const { return QDir(quiz->storageDir()).filePath(relative); }
    void writeStorage(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(storage(relative)).path());
        QFile file(storage(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString zipIn(const QString &name, const QList<QPair<QString, QByteArray>> &entries) const
    {
        const QString path = QDir(quiz->appDir()).filePath(QStringLiteral("../") + name);
        return writeZip(path, entries) ? path : QString();
    }

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    void firstStartWithServerUnreachableCopiesNothing()
    {
        quiz->writeProperties(props(100, kUnreachable));
        UpdateRun run;
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.done.count(), 1);
        QCOMPARE(QDir(quiz->storageDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(run.labels, (QStringList{UpdateHelper::TEXT_START, UpdateHelper::TEXT_ASKING}));
    }

    void firstStartWithNewerPackageLaysItOverTheApplicationTree()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        quiz->writeProperties(props(100, server.base()));
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "alt");
        quiz->writeFile(QStringLiteral("assets/img/logo.png"), "logo");
        QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"),
                                     packageEntries(props(200, server.base()), {{QStringLiteral("assets/text/"), {}},
                                                                                {QStringLiteral("assets/text/about.html"), "neu"}}))));
        UpdateRun run;
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.done.count(), 1);
        QVERIFY(run.labels.contains(UpdateHelper::TEXT_COPY_BEFORE_PACKAGE));
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), QByteArray("neu"));
        QCOMPARE(readFile(storage(QStringLiteral("assets/img/logo.png"))), QByteArray("logo"));
        QVERIFY(QFile::exists(storage(QStringLiteral("200.zip"))));
        QCOMPARE(run.bar.value(), 100);
        PropertyFileLoader::getInstance()->init();
        QVERIFY(PropertyFileLoader::getInstance()->useStorageDir());
        QCOMPARE(PropertyFileLoader::getInstance()->getValue(QStringLiteral("timestamp")), QStringLiteral("200"));
    }

    // Storage copy 100, installation 300, server 200: the installation is copied, and the package still
    // follows, because the step compares with the version read at start.
    void newerInstallationIsCopiedKeepingTheWorkingDatabase_data()
    {
        QTest::addColumn<bool>("serverHasPackage");
        QTest::newRow("server unreachable") << false;
        QTest::newRow("server has 200") << true;
    }
    void newerInstallationIsCopiedKeepingTheWorkingDatabase()
    {
        QFETCH(bool, serverHasPackage);
        BackEnd server;
        QVERIFY(server.isRunning());
        const QString base = serverHasPackage ? server.base() : kUnreachable;
        writeStorage(PropertyFileLoader::PROPERTIES_FILENAME, props(100, base));
        writeStorage(QStringLiteral("assets/db/quiz.db"), "working");
        writeStorage(QStringLiteral("assets/text/about.html"), "v100");
        quiz->writeProperties(props(300, base));
        quiz->writeFile(QStringLiteral("assets/db/quiz.db"), "shipped");
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "v300");
        if (serverHasPackage)
            QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"),
                                         packageEntries(props(200, base), {{QStringLiteral("assets/text/about.html"), "v200"}}))));
        UpdateRun run;
        QVERIFY(run.waitForEnd());
        QVERIFY(run.labels.contains(UpdateHelper::TEXT_COPY_INSTALLATION));
        QCOMPARE(readFile(storage(QStringLiteral("assets/db/quiz.db"))), QByteArray("working"));
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), serverHasPackage ? QByteArray("v200") : QByteArray("v300"));
    }

    void databaseInAPackageReplacesTheWorkingOne()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        writeStorage(PropertyFileLoader::PROPERTIES_FILENAME, props(100, server.base()));
        writeStorage(QStringLiteral("assets/db/quiz.db"), "working");
        quiz->writeProperties(props(100, server.base()));
        QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"),
                                     packageEntries(props(200, server.base()), {{QStringLiteral("assets/db/quiz.db"), "packaged"}}))));
        UpdateRun run;
        QVERIFY(run.waitForEnd());
        QCOMPARE(readFile(storage(QStringLiteral("assets/db/quiz.db"))), QByteArray("packaged"));
    }

    void answersThatAreNotNewerEndTheStepWithoutDownload_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("equal") << QByteArray("1796083200000");
        QTest::newRow("smaller") << QByteArray("1796083199999");
        QTest::newRow("no number") << QByteArray("<html>neu</html>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("number with trailing text") << QByteArray("1796083200001abc");
    }
    void answersThatAreNotNewerEndTheStepWithoutDownload()
    {
        QFETCH(QByteArray, answer);
        FixedAnswerServer server({{answer}});
        quiz->writeProperties(props(1796083200000, server.base()));
        UpdateRun run;
        QVERIFY(run.waitForEnd());
        QTest::qWait(50);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(run.done.count(), 1);
    }

    void watchdogShowsSkipThenEndsTheStep()
    {
        FixedAnswerServer server({{{}, 200, true}});
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run;
        Platform::clock().advance(4999);
        QCOMPARE(run.skipShown, 0);
        Platform::clock().advance(1);
        QCOMPARE(run.skipShown, 1);
        QCOMPARE(run.done.count(), 0);
        Platform::clock().advance(5000);
        QCOMPARE(run.done.count(), 1);
        Platform::clock().advance(60000);
        QCOMPARE(run.done.count(), 1);
    }

    void progressAfterFiveSecondsIsAwaited()
    {
        FixedAnswerServer server({{{}, 200, true}});
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run;
        Platform::clock().advance(6000);
        auto *transfer = run.helper.findChild<HttpClient *>();
        QVERIFY(transfer);
        emit transfer->progress(1, 4);
        QCOMPARE(run.bar.value(), 25);
        Platform::clock().advance(13000); // the transfer's own silence limit (20 s) is not reached yet
        QCOMPARE(run.done.count(), 0);
        run.helper.skip();
        QCOMPARE(run.done.count(), 1);
    }

    void skipEndsTheStepOnce()
    {
        FixedAnswerServer server({{{}, 200, true}});
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run;
        Platform::clock().advance(1000);
        run.helper.skip();
        run.helper.skip();
        Platform::clock().advance(20000);
        QCOMPARE(run.done.count(), 1);
        QCOMPARE(run.skipShown, 0);
    }

    // Bad packages change nothing of the tree; unsafe entries are left out and the rest is used.
    void packagesFromAnUntrustedServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("expectedAbout");
        QTest::newRow("not a zip") << "garbage" << QByteArray("alt");
        QTest::newRow("cut off") << "truncated" << QByteArray("alt");
        QTest::newRow("too many entries") << "many" << QByteArray("alt");
        QTest::newRow("escaping entries") << "slip" << QByteArray("neu");
    }
    void packagesFromAnUntrustedServer()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, expectedAbout);
        writeStorage(PropertyFileLoader::PROPERTIES_FILENAME, props(100, kUnreachable));
        writeStorage(QStringLiteral("assets/text/about.html"), "alt");
        QList<QPair<QString, QByteArray>> entries = packageEntries(props(200, kUnreachable), {{QStringLiteral("assets/text/about.html"), "neu"}});
        if (kind == QLatin1String("many"))
            for (int i = 0; i < PackageUnpacker::MAX_ENTRIES; ++i)
                entries << qMakePair(QStringLiteral("assets/many/%1").arg(i), QByteArray("x"));
        if (kind == QLatin1String("slip"))
            entries << qMakePair(QStringLiteral("../outside.txt"), QByteArray("x"))
                    << qMakePair(QStringLiteral("assets/../../outside2.txt"), QByteArray("x"))
                    << qMakePair(QDir(quiz->appDir()).filePath(QStringLiteral("absolute.txt")), QByteArray("x"));
        QByteArray zip = readFile(zipIn(QStringLiteral("p.zip"), entries));
        if (kind == QLatin1String("garbage"))
            zip = "PK\3\4 not really";
        if (kind == QLatin1String("truncated"))
            zip.chop(zip.size() / 3);
        FixedAnswerServer server({{"200"}, {zip}});
        writeStorage(PropertyFileLoader::PROPERTIES_FILENAME, props(100, server.base()));
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run;
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.done.count(), 1);
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), expectedAbout);
        QVERIFY(!QFile::exists(storage(PackageUnpacker::STAGING_FOLDER)));
        QVERIFY(!QFile::exists(QDir(quiz->storageDir()).filePath(QStringLiteral("../outside.txt"))));
        QVERIFY(!QFile::exists(QDir(quiz->storageDir()).filePath(QStringLiteral("../../outside2.txt"))));
        QVERIFY(!QFile::exists(QDir(quiz->appDir()).filePath(QStringLiteral("absolute.txt"))));
        QVERIFY(!QFile::exists(storage(QStringLiteral("assets/many/0"))));
    }

    void symbolicLinkEntriesAreNotWritten()
    {
        const QString path = QDir(quiz->storageDir()).filePath(QStringLiteral("../link.zip"));
        {
            QuaZip zip(path);
            QVERIFY(zip.open(QuaZip::mdCreate));
            QuaZipNewInfo link(QStringLiteral("assets/link"));
            link.externalAttr = (0120777u << 16);
            QuaZipFile entry(&zip);
            QVERIFY(entry.open(QIODevice::WriteOnly, link));
            entry.write(quiz->appDir().toUtf8());
            entry.close();
            QuaZipFile file(&zip);
            QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("assets/ok.txt"))));
            file.write("ok");
            file.close();
        }
        PackageUnpacker unpacker(quiz->storageDir());
        QVERIFY(unpacker.unpack(path));
        QCOMPARE(unpacker.skipped(), QStringList{QStringLiteral("assets/link")});
        QVERIFY(!QFileInfo::exists(storage(QStringLiteral("assets/link"))));
        QCOMPARE(readFile(storage(QStringLiteral("assets/ok.txt"))), QByteArray("ok"));
    }
};

QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
