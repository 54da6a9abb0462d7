/*
 * Runs the app's update step against local servers and prepared folders, then checks the files
 * left in storage, the labels shown and how often the step ended. The step compares timestamps
 * from two trees, the installation under appDir() and the working copy in storage, with the
 * version the server announces. UpdateRun starts the step in its constructor, so a test lays out
 * the trees, the server's answers and the expected warnings first. Some tests use PackageUnpacker
 * or HttpClient directly, without the step around them. Time limits are passed by moving a mock
 * clock.
 */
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
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {
// arg() fills the lowest marker first: the timestamp goes to %1, then base to both places of %2.
// The update address ends in a slash because the version is put right behind it, as in
// package/200.
QByteArray props(qint64 timestamp, const QString &base)
{
    return QStringLiteral("quizId=allgemeinwissen\ntimestamp=%1\ncheckurl=%2/content/allgemeinwissen/version\n"
                          "updateurl=%2/content/allgemeinwissen/package/\n")
        .arg(timestamp)
        .arg(base)
        .toUtf8();
}

// A missing file reads as empty bytes, just like an empty one, so a comparison with a non-empty
// text also proves that the file is there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kUnreachable = QStringLiteral("http://127.0.0.1:1");
} // namespace

// One update step as the home screen runs it, with the labels it showed and how often it ended.
struct UpdateRun {
    // The order of the members matters. The helper gets the address of the bar, so the bar is made
    // before it and destroyed after it, and the spy needs a finished helper. Members are complete
    // before the constructor body runs, so the spy also records a step that ends inside the
    // constructor.
    Progressbar bar;
    int skipShown = 0;
    QStringList labels;
    // The loader reads the timestamp in use before the copy, as in the app.
    UpdateHelper helper;
    QSignalSpy done{&helper, &UpdateHelper::updateDone};

    explicit UpdateRun(TestQuiz &quiz)
        : helper(quiz.loader(), &bar, [this] { ++skipShown; })
    {
        // Connected before the copy, so that the first label is not missed. The lambdas hold this,
        // so a run has to stay where it was made.
        QObject::connect(&bar, &Progressbar::labelChanged, [this] { labels << bar.label(); });
        helper.copyAssetsToLocal();
        helper.checkForNewOnlineAssets();
    }
    // The count is tested first because QSignalSpy::wait() waits for a further signal: for a step
    // that has already ended it would use up the 10 seconds and return false.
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
        // Missing parent folders are made first, since QFile does not create them. A file that
        // exists is replaced, as WriteOnly truncates it.
        QDir().mkpath(QFileInfo(storage(relative)).path());
        QFile file(storage(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString zipIn(const QString &name, const QList<QPair<QString, QByteArray>> &entries) const
    {
        // The package lies beside the application folder and not in it, so a copy of the
        // installation cannot pick it up. The path is empty when writing the zip failed.
        const QString path = QDir(quiz->appDir()).filePath(QStringLiteral("../") + name);
        return writeZip(path, entries) ? path : QString();
    }

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    void firstStartWithServerUnreachableCopiesNothing()
    {
        // With no storage copy yet, copying the installation is put off until a newer package is
        // found. Without an answer storage therefore stays empty and no copying label appears.
        quiz->writeProperties(props(100, kUnreachable));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.done.count(), 1);
        QCOMPARE(QDir(quiz->storageDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(run.labels, (QStringList{"initialisieren...", "prüfen ob ein Update bereit liegt..."}));
    }

    void firstStartWithNewerPackageLaysItOverTheApplicationTree()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        quiz->writeProperties(props(100, server.base()));
        // about.html is in the installation and in the package, logo.png just in the installation.
        // Afterwards "neu" shows that the package was laid on top, and "logo" that the rest of the
        // installation was copied beneath it.
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "alt");
        quiz->writeFile(QStringLiteral("assets/img/logo.png"), "logo");
        QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"),
                                     packageEntries(props(200, server.base()), {{QStringLiteral("assets/text/"), {}},
                                                                                {QStringLiteral("assets/text/about.html"), "neu"}}))));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.done.count(), 1);
        QCOMPARE(run.labels, (QStringList{"initialisieren...", "prüfen ob ein Update bereit liegt...", "kopiere lokale Dateien #2"}));
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), QByteArray("neu"));
        QCOMPARE(readFile(storage(QStringLiteral("assets/img/logo.png"))), QByteArray("logo"));
        QVERIFY(!QFile::exists(storage(QStringLiteral("200.zip"))));
        QCOMPARE(run.bar.value(), 100);
        // init() reads the properties anew and has to pick the storage copy now, with the
        // package's 200 in place of 100.
        quiz->loader().init();
        QVERIFY(quiz->loader().useStorageDir());
        QCOMPARE(quiz->loader().getValue(QStringLiteral("timestamp")), QStringLiteral("200"));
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
        // With a package, about.html goes from v100 to v300 to v200: 300 > 100 brings the copy and
        // 200 > 100 the download. The database stays "working" throughout, as the copy leaves it
        // out and this package has none.
        writeStorage(QStringLiteral("assets/properties.props"), props(100, base));
        writeStorage(QStringLiteral("assets/db/quiz.db"), "working");
        writeStorage(QStringLiteral("assets/text/about.html"), "v100");
        quiz->writeProperties(props(300, base));
        quiz->writeFile(QStringLiteral("assets/db/quiz.db"), "shipped");
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "v300");
        if (serverHasPackage)
            QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"),
                                         packageEntries(props(200, base), {{QStringLiteral("assets/text/about.html"), "v200"}}))));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.labels.mid(0, 3), (QStringList{"initialisieren...", "kopiere lokale Dateien #1", "prüfen ob ein Update bereit liegt..."}));
        QCOMPARE(readFile(storage(QStringLiteral("assets/db/quiz.db"))), QByteArray("working"));
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), serverHasPackage ? QByteArray("v200") : QByteArray("v300"));
    }

    void databaseInAPackageReplacesTheWorkingOne()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        // Both trees have timestamp 100, which rules out a local copy, so a changed database can
        // come just from the package. Unlike an installation, a package that brings a database
        // replaces the working one.
        writeStorage(QStringLiteral("assets/properties.props"), props(100, server.base()));
        writeStorage(QStringLiteral("assets/db/quiz.db"), "working");
        quiz->writeProperties(props(100, server.base()));
        QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"),
                                     packageEntries(props(200, server.base()), {{QStringLiteral("assets/db/quiz.db"), "packaged"}}))));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QCOMPARE(readFile(storage(QStringLiteral("assets/db/quiz.db"))), QByteArray("packaged"));
    }

    void answersThatAreNotNewerEndTheStepWithoutDownload_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The version in use is 1796083200000, so this row shows that newer means strictly
        // greater. The last row begins with a greater number: the answer has to be read as a whole
        // and not up to its first letter.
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
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        // One request is the question for the version; a second would be the download.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(run.done.count(), 1);
    }

    void watchdogShowsSkipThenEndsTheStep()
    {
        FixedAnswerServer server({{{}, 200, true}});
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run(*quiz);
        // Nothing happens at 4999 ms, the skip offer comes at 5000 and the end at 10000. The
        // further minute shows that no timer is left to end the step a second time.
        quiz->platform().clock().advance(4999);
        QCOMPARE(run.skipShown, 0);
        quiz->platform().clock().advance(1);
        QCOMPARE(run.skipShown, 1);
        QCOMPARE(run.done.count(), 0);
        quiz->platform().clock().advance(5000);
        QCOMPARE(run.done.count(), 1);
        quiz->platform().clock().advance(60000);
        QCOMPARE(run.done.count(), 1);
    }

    void progressAfterFiveSecondsIsAwaited()
    {
        FixedAnswerServer server({{{}, 200, true}});
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run(*quiz);
        // At 6 s the skip offer is due already, and without progress the step would end at 10 s.
        quiz->platform().clock().advance(6000);
        auto *transfer = run.helper.findChild<HttpClient *>();
        QVERIFY(transfer);
        // Raised by hand, as if 1 of 4 bytes had come, hence 25 percent. After it the watchdog no
        // longer ends the step, which is still open at 6 + 13 = 19 s, while skip() still can.
        emit transfer->progress(1, 4);
        QCOMPARE(run.bar.value(), 25);
        quiz->platform().clock().advance(13000); // the transfer's own silence limit (20 s) is not reached yet
        QCOMPARE(run.done.count(), 0);
        run.helper.skip();
        QCOMPARE(run.done.count(), 1);
    }

    void skipEndsTheStepOnce()
    {
        FixedAnswerServer server({{{}, 200, true}});
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run(*quiz);
        // A skip at 1 s comes before the first limit and has to stop the watchdog too: 20 s later
        // no offer has been shown, and the second skip() has added no second end.
        quiz->platform().clock().advance(1000);
        run.helper.skip();
        run.helper.skip();
        quiz->platform().clock().advance(20000);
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
        writeStorage(QStringLiteral("assets/properties.props"), props(100, kUnreachable));
        writeStorage(QStringLiteral("assets/text/about.html"), "alt");
        QList<QPair<QString, QByteArray>> entries = packageEntries(props(200, kUnreachable), {{QStringLiteral("assets/text/about.html"), "neu"}});
        // Added to the package's own entries, these exceed what the unpacker accepts. It then
        // refuses the package as a whole, so about.html stays "alt".
        if (kind == QLatin1String("many"))
            for (int i = 0; i < 4096; ++i)
                entries << qMakePair(QStringLiteral("assets/many/%1").arg(i), QByteArray("x"));
        // A parent step at the start of a path, one in its middle, and an absolute path. They cost
        // just themselves: about.html from the same package is still expected as "neu".
        if (kind == QLatin1String("slip"))
            entries << qMakePair(QStringLiteral("../outside.txt"), QByteArray("x"))
                    << qMakePair(QStringLiteral("assets/../../outside2.txt"), QByteArray("x"))
                    << qMakePair(QDir(quiz->appDir()).filePath(QStringLiteral("absolute.txt")), QByteArray("x"));
        QByteArray zip = readFile(zipIn(QStringLiteral("p.zip"), entries));
        if (kind == QLatin1String("garbage"))
            zip = "PK\3\4 not really";
        // A zip keeps its directory at the end, so without the last third there is no list of
        // entries to read.
        if (kind == QLatin1String("truncated"))
            zip.chop(zip.size() / 3);
        FixedAnswerServer server({{"200"}, {zip}});
        // Replaces the property file written above. The server's address is known only now,
        // because the server had to be given the finished zip first.
        writeStorage(QStringLiteral("assets/properties.props"), props(100, server.base()));
        quiz->writeProperties(props(100, server.base()));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.done.count(), 1);
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), expectedAbout);
        QVERIFY(!QFile::exists(storage(QStringLiteral(".update-staging"))));
        QVERIFY(!QFile::exists(QDir(quiz->storageDir()).filePath(QStringLiteral("../outside.txt"))));
        QVERIFY(!QFile::exists(QDir(quiz->storageDir()).filePath(QStringLiteral("../../outside2.txt"))));
        QVERIFY(!QFile::exists(QDir(quiz->appDir()).filePath(QStringLiteral("absolute.txt"))));
        QVERIFY(!QFile::exists(storage(QStringLiteral("assets/many/0"))));
    }

    // Only the installation's content tree is copied, never its programs and libraries.
    void treeCopiesTakeOnlyTheAssetsFolder_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<QString>("label");
        QTest::newRow("newer installation") << false << "kopiere lokale Dateien #1";
        QTest::newRow("before the first package") << true << "kopiere lokale Dateien #2";
    }
    void treeCopiesTakeOnlyTheAssetsFolder()
    {
        QFETCH(bool, firstStart);
        QFETCH(QString, label);
        BackEnd server;
        QVERIFY(server.isRunning());
        // With 100 in storage and 300 installed, the copy runs without a server. In the other row
        // storage is empty, and the server's 200 against the installed 100 sets off the copy
        // before the package is laid on it.
        if (!firstStart)
            writeStorage(QStringLiteral("assets/properties.props"), props(100, kUnreachable));
        quiz->writeProperties(props(firstStart ? 100 : 300, firstStart ? server.base() : kUnreachable));
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "v300");
        // The literal is split because a hex escape takes in the hex digits that follow it: in one
        // piece, the E would become part of the escape.
        quiz->writeFile(QStringLiteral("quiz"), "\x7f" "ELF program");
        quiz->writeFile(QStringLiteral("lib/libquizcore.so"), "\x7f" "ELF library");
        if (firstStart)
            QVERIFY(server.publish(zipIn(QStringLiteral("200.zip"), packageEntries(props(200, server.base())))));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QVERIFY(run.labels.contains(label));
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), QByteArray("v300"));
        QVERIFY(!QFileInfo::exists(storage(QStringLiteral("quiz"))));
        QVERIFY(!QFileInfo::exists(storage(QStringLiteral("lib"))));
    }

    // A start after a kill in the middle of a switch: with the commit marker the switch is finished,
    // without it the unfinished staging is thrown away; either way the tree is of one version.
    void aStartFinishesOrDropsAnInterruptedSwitch_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("aboutMovedAlready");
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("staging unfinished") << false << false << QByteArray("100");
        QTest::newRow("committed, nothing moved yet") << true << false << QByteArray("200");
        QTest::newRow("committed, killed after the first move") << true << true << QByteArray("200");
    }
    void aStartFinishesOrDropsAnInterruptedSwitch()
    {
        QFETCH(bool, committed);
        QFETCH(bool, aboutMovedAlready);
        QFETCH(QByteArray, version);
        const QStringList files{"assets/text/about.html", "assets/text/impressum.html", "assets/db/quiz.db"};
        writeStorage(QStringLiteral("assets/properties.props"), props(100, kUnreachable));
        for (const QString &file : files)
            writeStorage(file, "v100");
        writeStorage(QStringLiteral(".update-staging/assets/properties.props"), props(200, kUnreachable));
        // In the third row about.html is already in its final place as v200 and missing from
        // staging, as after a kill between two moves. Finishing the switch has to cope with that
        // gap.
        for (const QString &file : files)
            writeStorage((aboutMovedAlready && file.contains("about") ? QString() : QStringLiteral(".update-staging/")) + file, "v200");
        // The first two rows differ in this marker alone: the same staged files lead to version
        // 100 without it and to 200 with it.
        if (committed)
            writeStorage(QStringLiteral(".update-commit"), "commit\n");
        // A marker still carrying a suffix was not completely written. It must not count as a
        // commit, or the first row would end at 200, and it has to be cleared away.
        writeStorage(QStringLiteral(".update-commit.Xy12Ab"), "a marker cut short");
        quiz->writeProperties(props(100, kUnreachable));
        // No update step runs here. Taking the loader and reading a value has to be enough to
        // repair the storage, because the timestamp must already be that of the resulting tree.
        PropertyFileLoader *loader = &quiz->loader();
        QCOMPARE(loader->getValue(QStringLiteral("timestamp")).toUtf8(), version);
        for (const QString &file : files)
            QCOMPARE(readFile(storage(file)), "v" + version);
        QVERIFY(!QFileInfo::exists(storage(QStringLiteral(".update-staging"))));
        // Names that begin with a dot count as hidden on Unix; without the Hidden filter a
        // leftover staging folder or marker would go unnoticed there.
        QCOMPARE(QDir(quiz->storageDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"assets"});
    }

    // A package that cannot be laid over the tree whole changes nothing, the property file included.
    void aPackageWithAnEntryThatCannotBeWrittenChangesNothing()
    {
        writeStorage(QStringLiteral("assets/properties.props"), props(100, kUnreachable));
        writeStorage(QStringLiteral("assets/text/about.html"), "alt");
        // The path makes logo.png a folder, where the package wants to put a file. about.html
        // could be written on its own, yet it has to stay "alt", because the switch happens whole
        // or not at all.
        writeStorage(QStringLiteral("assets/img/logo.png/keep"), "a folder where the package has a file");
        const QString zip = zipIn(QStringLiteral("p.zip"), packageEntries(props(200, kUnreachable),
                                                                          {{QStringLiteral("assets/text/about.html"), "neu"},
                                                                           {QStringLiteral("assets/img/logo.png"), "logo"}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^update: a folder stands where the file assets/img/logo.png belongs"));
        PackageUnpacker unpacker(quiz->storageDir());
        QVERIFY(!unpacker.unpack(zip));
        QVERIFY(readFile(storage(QStringLiteral("assets/properties.props"))).contains("timestamp=100"));
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), QByteArray("alt"));
        QVERIFY(!QFileInfo::exists(storage(QStringLiteral(".update-staging"))));
    }

    // Skipping the step while a package is unpacked cancels the unpack before its switch: nothing changes.
    void aCancelledUnpackChangesNothing()
    {
        writeStorage(QStringLiteral("assets/properties.props"), props(100, kUnreachable));
        const QString zip = zipIn(QStringLiteral("p.zip"), packageEntries(props(200, kUnreachable)));
        PackageUnpacker unpacker(quiz->storageDir());
        // Called before unpack(), so the cancellation has to outlast the start of that call and
        // not be reset by it. The unpack then returns false and leaves no staging folder behind.
        unpacker.cancel();
        QVERIFY(!unpacker.unpack(zip));
        QVERIFY(readFile(storage(QStringLiteral("assets/properties.props"))).contains("timestamp=100"));
        QCOMPARE(QDir(quiz->storageDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"assets"});
    }

    // The package is streamed to <version>.zip and deleted once used; packages of earlier runs go too.
    void packagesDoNotStayInStorage_data()
    {
        QTest::addColumn<bool>("usable");
        QTest::newRow("installed") << true;
        QTest::newRow("not a zip") << false;
    }
    void packagesDoNotStayInStorage()
    {
        QFETCH(bool, usable);
        const QByteArray zip = usable ? readFile(zipIn(QStringLiteral("p.zip"), packageEntries(props(200, kUnreachable))))
                                      : QByteArray("PK\3\4 not really");
        FixedAnswerServer server({{"200"}, {zip}});
        writeStorage(QStringLiteral("assets/properties.props"), props(100, server.base()));
        // Clearing goes by name: a version number before .zip marks a package, also when the
        // suffix of an unfinished download follows. notes.zip has no number and stays.
        writeStorage(QStringLiteral("150.zip"), "an earlier package");
        writeStorage(QStringLiteral("180.zip.Xy12Ab"), "a download cut off by a kill");
        writeStorage(QStringLiteral("notes.zip"), "not a package");
        quiz->writeProperties(props(100, server.base()));
        if (!usable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^update: not a readable package:"));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        // 200 is greater than 100, so both rows ask for the version and then for the package. The
        // new 200.zip is gone afterwards in either case; the timestamp tells whether it was
        // installed.
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().at(1).target, QByteArray("/content/allgemeinwissen/package/200"));
        QCOMPARE(QDir(quiz->storageDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.zip"});
        QCOMPARE(readFile(storage(QStringLiteral("assets/properties.props"))).contains("timestamp=200"), usable);
    }

    void downloadToAFileKeepsNoBodyInMemory()
    {
        QByteArray body(3 * 1024 * 1024, Qt::Uninitialized);
        // 251 is prime, so the pattern does not line up with blocks whose size is a power of two.
        // A block lost or written twice would shift the bytes and show in the comparison.
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char(i % 251);
        FixedAnswerServer server({{body}});
        QFile file(storage(QStringLiteral("download")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        HttpClient http(quiz->platform().network(), quiz->platform().clock());
        QSignalSpy progress(&http, &HttpClient::progress);
        bool succeeded = false;
        // Starts with a text, so that an empty value afterwards must have come from the callback.
        // Empty is what it gets when the body went to the file.
        QByteArray given = "unset";
        http.getToFile(QUrl(server.base() + "/p"), &file, [&](const QByteArray &b) { succeeded = true; given = b; },
                       [](const QString &reason) { QFAIL(qPrintable(reason)); });
        QTRY_VERIFY_WITH_TIMEOUT(succeeded, 10000);
        QCOMPARE(given, QByteArray());
        // Closing writes out what the file still buffers, before readFile() opens it a second
        // time.
        file.close();
        QCOMPARE(readFile(file.fileName()), body);
        QCOMPARE(progress.last().at(0).toLongLong(), 3 * 1024 * 1024);
        QCOMPARE(progress.last().at(1).toLongLong(), 3 * 1024 * 1024);
    }

    void aSinkThatCannotBeWrittenFailsTheDownload()
    {
        FixedAnswerServer server({{QByteArray(1024, 'x')}});
        QFile file(storage(QStringLiteral("download")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::WriteOnly | QIODevice::Truncate));
        file.close(); // a closed device refuses every write
        HttpClient http(quiz->platform().network(), quiz->platform().clock());
        QString failure;
        http.getToFile(QUrl(server.base() + "/p"), &file, [](const QByteArray &) { QFAIL("succeeded"); },
                       [&](const QString &reason) { failure = reason; });
        QTRY_VERIFY_WITH_TIMEOUT(!failure.isEmpty(), 10000);
        // The server has its 1024 bytes to give, so the failure comes from the sink; the start of
        // the reason tells it apart from a network error.
        QVERIFY(failure.startsWith("cannot write the body"));
    }

    // Timestamps and the announced version are numbers as the property file writes them: decimal with
    // blanks around, or hexadecimal with "0x"; a missing timestamp is no number and never older.
    void versionsAreReadAsPropertyNumbers_data()
    {
        QTest::addColumn<QString>("storageTimestamp");
        QTest::addColumn<QString>("installedTimestamp");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QByteArray>("downloaded"); // empty: no download
        // 0x12C is 300, greater than the 200 in storage, so the installation is copied. The
        // server's 200 is not greater than the 200 read at the start, so no download follows.
        QTest::newRow("hex installation is newer") << "200" << "0x12C" << QByteArray("200") << true << QByteArray();
        QTest::newRow("decimal with blanks") << " 200 " << "\t300 " << QByteArray("200") << true << QByteArray();
        // The address takes the version in decimal, whatever form the answer had: 0x12C asks for
        // /p/300.
        QTest::newRow("hex answer is newer") << "200" << "200" << QByteArray("0x12C") << false << QByteArray("/p/300");
        QTest::newRow("answer with blanks") << "200" << "200" << QByteArray(" 250\n") << false << QByteArray("/p/250");
        // 250.5 is greater than 200, but a version has to be a whole number to name a package.
        QTest::newRow("fraction is no package") << "200" << "200" << QByteArray("250.5") << false << QByteArray();
        // Without a timestamp in storage neither the installed 300 nor the announced 250 counts as
        // newer.
        QTest::newRow("storage timestamp missing") << "" << "300" << QByteArray("250") << false << QByteArray();
    }
    void versionsAreReadAsPropertyNumbers()
    {
        QFETCH(QString, storageTimestamp);
        QFETCH(QString, installedTimestamp);
        QFETCH(QByteArray, answer);
        QFETCH(bool, copied);
        QFETCH(QByteArray, downloaded);
        // The second answer cannot be unpacked, so a download shows in the requests and the
        // warning while about.html keeps the text it had.
        FixedAnswerServer server({{answer}, {"not a zip"}});
        const auto withTimestamp = [&](const QString &timestamp) {
            QByteArray text = "checkurl=" + server.base().toUtf8() + "/v\nupdateurl=" + server.base().toUtf8() + "/p/\n";
            // An empty timestamp leaves the whole line out, which makes the value missing and not
            // blank.
            return timestamp.isEmpty() ? text : text + "timestamp=" + timestamp.toUtf8() + "\n";
        };
        writeStorage(QStringLiteral("assets/properties.props"), withTimestamp(storageTimestamp));
        writeStorage(QStringLiteral("assets/text/about.html"), "storage");
        quiz->writeProperties(withTimestamp(installedTimestamp));
        quiz->writeFile(QStringLiteral("assets/text/about.html"), "installed");
        if (!downloaded.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^update: not a readable package:"));
        UpdateRun run(*quiz);
        QVERIFY(run.waitForEnd());
        QCOMPARE(readFile(storage(QStringLiteral("assets/text/about.html"))), copied ? QByteArray("installed") : QByteArray("storage"));
        QCOMPARE(server.requests().size(), downloaded.isEmpty() ? 1 : 2);
        if (!downloaded.isEmpty())
            QCOMPARE(server.requests().at(1).target, downloaded);
    }

    void symbolicLinkEntriesAreNotWritten()
    {
        const QString path = QDir(quiz->storageDir()).filePath(QStringLiteral("../link.zip"));
        {
            // The block destroys the QuaZip object at its end and so closes the archive before it
            // is unpacked. An archive has one entry open at a time, hence the close() before the
            // next one.
            QuaZip zip(path);
            QVERIFY(zip.open(QuaZip::mdCreate));
            QuaZipNewInfo link(QStringLiteral("assets/link"));
            // The upper 16 bits of the attributes hold the Unix file mode: octal 0120777 is a
            // symbolic link, 0120000, with permissions 0777. The content of such an entry is the
            // link's target, here the application folder.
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
        // A link does not spoil the package: unpack() returns true, lists the entry as skipped and
        // still writes ok.txt.
        QCOMPARE(unpacker.skipped(), QStringList{QStringLiteral("assets/link")});
        QVERIFY(!QFileInfo::exists(storage(QStringLiteral("assets/link"))));
        QCOMPARE(readFile(storage(QStringLiteral("assets/ok.txt"))), QByteArray("ok"));
    }
};

// Creates a core application without a GUI, so these tests need no display although they use a
// Progressbar.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
