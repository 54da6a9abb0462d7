/*
 * Checks the app's local SQLite database from opening to quitting: first start, restart, damaged
 * or missing files, settings, player, advertising and highscores. init() gives each test a fresh
 * quiz folder, Start opens the database in it and waits, and quiz->restart() between two Starts
 * shows what really reached the disk. Calls to the database are queued and answered through
 * callbacks, so a test waits for idle before it looks at a result. The executable has a second
 * role: started with a switch, it changes settings and quits at once, and the parent test then
 * reads the file it left.
 */
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "util/HighscoreHelper.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

// One start of the app's database: opens it the way the home screen does and waits until it is done.
struct Start {
    // Both callbacks hold this, so a Start has to stay where it was built and must not be copied.
    // When the constructor returns, opening and loading are over and the counters can be compared
    // at once.
    explicit Start(TestQuiz &quiz)
    {
        loader = &quiz.loader();
        model = &quiz.model();
        // Set before openDatabase(), so that the settings load belonging to the opening is counted
        // too.
        loader->database()->onLoadSettingsCallback = [this] {
            ++settingsLoaded;
            events << "settings";
        };
        loader->openDatabase([this] {
            ++ready;
            events << "ready";
        });
        idle();
    }
    void idle() { loader->dbConnection()->waitForIdle(); }
    // Also used for UPDATE, DELETE and DROP, where the result is ignored and only the waiting
    // matters. The callback writes into a local variable, so idle() has to come before the return.
    QList<SqlConnection::Row> rows(const QString &sql)
    {
        QList<SqlConnection::Row> result;
        loader->dbConnection()->execute(sql, {}, [&](const SqlConnection::Result &r) { result = r.rows; });
        idle();
        return result;
    }
    PropertyFileLoader *loader;
    ModelLocator *model;
    int ready = 0;
    int settingsLoaded = 0;
    // Keeps the order of the two callbacks, which the counters alone can't show.
    QStringList events;
};

// The reason in brackets may be any text, but not empty. The number is the test clock's time in
// milliseconds since the epoch; it is predictable only because that clock stands still.
const QString kDamagedLine = QStringLiteral("^database: .*/storage/assets/db/quiz.db is damaged \\(.+\\); set aside as "
                                            "quiz.db.corrupt-1767225600000 and replaced by the shipped copy$");

// Reads the sample's own file rather than the test's copy: Qt Test runs a data function before
// init(), when quiz is still null.
QByteArray shippedDatabase()
{
    QFile shipped(QUIZ_SAMPLE_QUIZ_DIR "/assets/db/quiz.db");
    shipped.open(QIODevice::ReadOnly);
    return shipped.readAll();
}

// Reads the first column of the first row as a number, so it serves for single settings as well as
// for counts. A failed statement or an empty result gives -1, which no caller expects and which
// can't pass for a real 0. It uses its own connection and so sees only what is in the file.
int count(const QString &path, const QString &sql)
{
    SqlConnection connection;
    int n = -1;
    connection.open(path);
    connection.execute(sql, {}, [&](const SqlConnection::Result &result) {
        if (result.ok && !result.rows.isEmpty())
            n = result.rows.first().first().toInt();
    });
    connection.waitForIdle();
    return n;
}

// A run of the app that changes settings and quits at once, without tearing its shared objects down:
// the database's last group is 1 to 200 in turn, sound off, tracking on.
int settingsThenQuit(int argc, char *argv[])
{
    // argv[2] is the folder that holds both app and storage; the parent test passes it.
    QCoreApplication app(argc, argv);
    auto *platform = new Platform; // never torn down either
    platform->dirs().setApplicationDir(QString::fromLocal8Bit(argv[2]) + "/app");
    platform->dirs().setStorageDir(QString::fromLocal8Bit(argv[2]) + "/storage");
    auto *services = new AppServices(*platform); // never torn down: the process ends as a killed app would
    PropertyFileLoader *loader = &services->loader();
    loader->openDatabase({});
    // The opening is waited for, the writes below deliberately are not: they may still be pending
    // when the app quits, and that is the case under test.
    loader->dbConnection()->waitForIdle();
    loader->database()->updateSettings(false, false, true);
    for (int group = 1; group <= 200; ++group)
        loader->database()->updateLastHighscoreGroup(group);
    // Quitting needs a running event loop; a direct quit() before exec() would have no effect. The
    // zero timer fires as soon as the loop starts.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private:
    // A Start keeps plain pointers into this object. Tests that restart therefore let the first
    // Start go out of scope before quiz->restart() and build a new one afterwards.
    std::unique_ptr<TestQuiz> quiz;

private slots:
    // Runs before each test and each data row, so no row sees a database changed by another. The
    // shipped file goes into the app folder only; the working copy in the storage folder appears
    // when a test starts the app.
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties("rankingEnabled=false\n");
        quiz->installShippedDatabase();
    }
    // Removes the old quiz before init() builds the next one. The assignment in init() alone would
    // build the new one while the old one still existed.
    void cleanup() { quiz.reset(); }

    void firstStartCopiesMigratesAndLoadsDefaults()
    {
        Start start(*quiz);
        QVERIFY(start.loader->databaseReady());
        QCOMPARE(start.ready, 1);
        QCOMPARE(start.settingsLoaded, 1);
        QVERIFY(QFile::exists(quiz->storageDir() + "/assets/db/quiz.db"));
        QCOMPARE(start.rows("SELECT count(*) AS n FROM migration").first().value("n").toInt(), 10);
        // The caller hears "ready" before the settings are loaded, so code in the ready callback
        // can't count on the model holding the stored values yet.
        QCOMPARE(start.events, (QStringList{"ready", "settings"}));
        QVERIFY(start.model->soundOn());
        // Follows from the stored -1 checked below: the player has not been asked yet.
        QVERIFY(start.model->trackingUndefined());
        QCOMPARE(start.model->lastUsedHighscoreGroupId(), 0);
        const auto settings = start.rows("SELECT id, sound, music, last_highscore_group, tracking FROM settings");
        QCOMPARE(settings.size(), 1);
        QCOMPARE(settings[0].value("id").toInt(), 1);
        QCOMPARE(settings[0].value("sound").toInt(), 1);
        QCOMPARE(settings[0].value("music").toInt(), 0);
        QCOMPARE(settings[0].value("last_highscore_group").toInt(), 0);
        QCOMPARE(settings[0].value("tracking").toInt(), -1);
        const auto advertise = start.rows("SELECT id, last_ad_index FROM advertise");
        QCOMPARE(advertise.size(), 1);
        QCOMPARE(advertise[0].value("id").toInt(), 1);
        QCOMPARE(advertise[0].value("last_ad_index").toInt(), 0);

        start.loader->openDatabase([&] { ++start.ready; }); // already open: ready at once
        // Compared without waiting, so on an open database the callback has to run inside
        // openDatabase() itself.
        QCOMPARE(start.ready, 2);
    }

    // The stored values all differ from those of a first start (sound on, tracking undefined,
    // group 0), so a lost write can't go unnoticed.
    void settingsAndThePlayerSurviveARestart()
    {
        {
            Start first(*quiz);
            first.loader->database()->updateSettings(false, false, true);
            first.loader->database()->updateLastHighscoreGroup(42);
            first.loader->database()->saveUid("u-1", "Anna", {}, "anna@example.org");
            first.idle();
        }
        quiz->restart();
        Start second(*quiz);
        QVERIFY(!second.model->soundOn());
        QVERIFY(second.model->trackingOn());
        QVERIFY(!second.model->trackingUndefined());
        QCOMPARE(second.model->lastUsedHighscoreGroupId(), 42);
        QCOMPARE(second.model->username(), "Anna");
        QCOMPARE(second.model->uid(), "u-1");
        QCOMPARE(second.model->email(), "anna@example.org");
        // Still ten rows, as after the first start: migrations already recorded are not run or
        // recorded again.
        QCOMPARE(second.rows("SELECT count(*) AS n FROM migration").first().value("n").toInt(), 10);
    }

    void trackingConsentMapsToTheModel_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("undefined");
        QTest::newRow("given") << 1 << true << false;
        QTest::newRow("refused") << 0 << false << false;
        QTest::newRow("not asked") << -1 << false << true;
        QTest::newRow("anything else") << 7 << false << true;
    }
    // Only 1 and 0 count as an answer. Any other number, such as 7, reads as "not asked", with
    // tracking off.
    void trackingConsentMapsToTheModel()
    {
        QFETCH(int, stored);
        QFETCH(bool, on);
        QFETCH(bool, undefined);
        {
            Start first(*quiz);
            // Written directly by SQL, because a value like 7 can't be given through the two flags
            // of updateSettings().
            first.rows(QString("UPDATE settings SET tracking=%1").arg(stored));
        }
        quiz->restart();
        Start second(*quiz);
        QCOMPARE(second.model->trackingOn(), on);
        QCOMPARE(second.model->trackingUndefined(), undefined);
    }

    // Carl is stored with a uid, Anna without one. Berta, also without one, then takes Anna's
    // place, while Carl's row stays: two rows are left, Berta and Carl. Two of the three calls
    // pass a callback, hence saved is 2.
    void saveUidWithoutUidReplacesOnlyRowsWithoutUid()
    {
        Start start(*quiz);
        LocalDatabase *db = start.loader->database();
        int saved = 0;
        db->saveUid("u-1", "Carl", [&] { ++saved; });
        db->saveUid(QString(), "Anna");
        db->saveUid(QString(), "Berta", [&] { ++saved; });
        start.idle();
        QCOMPARE(saved, 2);
        const auto rows = start.rows("SELECT username, uid FROM player_uid ORDER BY username");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("username").toString(), "Berta");
        QVERIFY(rows[0].value("uid").isNull());
        QCOMPARE(rows[1].value("username").toString(), "Carl");
    }

    void theModelsNameChangesReachThePlayerRowOfItsUid()
    {
        Start start(*quiz);
        start.loader->database()->saveUid("u-1", "Carl");
        start.idle();
        // The uid comes first, because the name and email set after it are written to the player
        // row with that uid.
        start.model->setUid("u-1");
        start.model->setUsername("Carla");
        start.model->setEmail("carla@example.org");
        start.idle();
        const auto row = start.rows("SELECT username, email FROM player_uid WHERE uid='u-1'").first();
        QCOMPARE(row.value("username").toString(), "Carla");
        QCOMPARE(row.value("email").toString(), "carla@example.org");
    }

    void registrationForTheCompetition()
    {
        Start start(*quiz);
        start.loader->database()->saveUid("u-1", "Carl");
        start.loader->database()->updateRegisteredForCompetition("u-1");
        // Stays invalid, and so reads as 0, if the callback never runs; the comparison with 1 then
        // fails.
        QVariant registered;
        start.loader->database()->loadRegisteredForCompetition("u-1", [&](const auto &rows) { registered = rows.first().value("reg_comp"); });
        start.idle();
        QCOMPARE(registered.toInt(), 1);
    }

    void advertisingRotationAndTodaysCount()
    {
        // Two hours ahead of UTC: the advertising day starts at 02:00 local time.
        qputenv("TZ", "UTC-2");
        tzset();
        Start start(*quiz);
        LocalDatabase *db = start.loader->database();
        int advertiseLoads = 0;
        db->updateAdvertise(3);
        db->loadAdvertise([&] { ++advertiseLoads; });
        start.idle();
        QCOMPARE(start.model->lastAdIndex(), 3);
        QCOMPARE(advertiseLoads, 1);

        QList<std::pair<int, QDateTime>> counts;
        const auto answer = [&](int count, const QDateTime &last) { counts.append({count, last}); };
        db->loadLastAdDisplayCount(answer); // first check of the day creates today's row
        start.idle();
        // The first check of a day answers 0 with an invalid time, as nothing has been shown yet.
        // After two updateAdvertiseCount() calls the second check answers 2 with the local time of
        // the last one, 02:00.
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts[0].first, 0);
        QVERIFY(!counts[0].second.isValid());
        // The app clock stands at 2026-01-01 00:00 UTC.
        QCOMPARE(start.rows("SELECT display_day FROM last_ads").first().value("display_day").toString(), "2026-01-01 02:00:00");

        db->updateAdvertiseCount();
        db->updateAdvertiseCount();
        db->loadLastAdDisplayCount(answer);
        start.idle();
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[1].first, 2);
        QCOMPARE(counts[1].second, QDateTime(QDate(2026, 1, 1), QTime(2, 0)));
        // The second check found the row of the same day and added none.
        QCOMPARE(start.rows("SELECT count(*) AS n FROM last_ads").first().value("n").toInt(), 1);
        // The tests after this one run in the same process and must not inherit the shifted zone.
        qunsetenv("TZ");
        tzset();
    }

    void localHighscoresBestFirstAndReset()
    {
        Start start(*quiz);
        HighscoreHelper helper(quiz->model(), quiz->loader());
        // Starts out valid, so that an invalid value afterwards proves the callback ran: with no
        // scores stored it receives an invalid QVariant, not an empty list.
        QVariant none = QVariant(1);
        helper.getHighscores([&](const QVariant &rows) { none = rows; }, {});
        start.idle();
        QVERIFY(!none.isValid());

        helper.addHighscore("Anna", 870);
        helper.addHighscore("Bert", 12400);
        helper.addHighscore("Carl", 870);
        QVariantList rows;
        helper.getHighscores([&](const QVariant &list) { rows = list.toList(); }, {}, 5);
        start.idle();
        // 12400 comes before the two 870s. The order of the tied players is left open, so only
        // their points are compared.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value("name").toString(), "Bert");
        QCOMPARE(rows[1].toMap().value("points").toInt(), 870);
        QCOMPARE(rows[2].toMap().value("points").toInt(), 870);
        QCOMPARE(rows[0].toMap().value("playdate").toString(),
                 QDateTime::fromMSecsSinceEpoch(TestQuiz::START_TIME).toString("yyyy-MM-dd HH:mm:ss"));

        helper.resetLocalHighscore();
        // rows still holds the three entries from before, so it is empty only if this callback has
        // run.
        helper.getHighscores([&](const QVariant &list) { rows = list.toList(); }, {});
        start.idle();
        QVERIFY(rows.isEmpty());
    }

    void aDamagedDatabaseIsSetAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("not a database") << QByteArray("Das ist keine Datenbank, sondern Text.\n").repeated(200) << QByteArray();
        QTest::newRow("cut after 1000 bytes") << shippedDatabase().left(1000) << QByteArray();
        QTest::newRow("cut after two pages") << shippedDatabase().left(2 * 4096) << QByteArray();
        // SQLite itself takes a file of zero bytes for a valid new database, so this row shows
        // that an empty working file is replaced as well.
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("with a journal") << QByteArray("kaputt").repeated(1000) << QByteArray("Journal").repeated(100);
    }
    void aDamagedDatabaseIsSetAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, journal);
        const QString working = quiz->storageDir() + "/assets/db/quiz.db";
        const QString aside = quiz->storageDir() + "/assets/db/quiz.db.corrupt-1767225600000";
        // The path leads from the app folder over to the storage folder. The file has to lie there
        // before Start, so that the app finds a working copy and doesn't simply make its first
        // one.
        quiz->writeFile("../storage/assets/db/quiz.db", content);
        if (!journal.isEmpty())
            quiz->writeFile("../storage/assets/db/quiz.db-journal", journal);
        {
            // Has to be announced before the start that logs it. Qt Test also fails the test if
            // the message never comes, so this checks the warning as well.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kDamagedLine));
            Start start(*quiz);
            QCOMPARE(start.events, (QStringList{"ready", "settings"}));
            QCOMPARE(start.rows("SELECT count(*) AS n FROM migration").first().value("n").toInt(), 10);
            // Persistence works again: the settings and the player's row survive the next restart.
            start.loader->database()->updateSettings(false, false, true);
            start.loader->database()->saveUid("u-1", "Anna");
            start.idle();
        }
        QFile setAside(aside);
        QVERIFY(setAside.open(QIODevice::ReadOnly));
        // The damaged file is kept byte for byte, so its data could still be examined or rescued.
        QCOMPARE(setAside.readAll(), content);
        // SQLite ties a journal to its database by name and could roll a leftover one back into
        // the fresh copy.
        QVERIFY(!QFile::exists(working + "-journal"));

        quiz->restart();
        Start second(*quiz);
        QVERIFY(!second.model->soundOn());
        QVERIFY(second.model->trackingOn());
        QCOMPARE(second.model->uid(), "u-1");
        // The second pattern finds set-aside copies, whose names end in a digit. Exactly one means
        // that the second start found the replaced database sound.
        QCOMPARE(QDir(quiz->storageDir() + "/assets/db").entryList({"quiz.db", "quiz.db.*[0-9]"}, QDir::Files),
                 (QStringList{"quiz.db", "quiz.db.corrupt-1767225600000"}));
    }

    void aDatabaseThatCannotBeOpenedIsKeptAndTheModelStaysOnDefaults()
    {
        // A folder stands where the working file would be: no database, but nothing damaged either.
        QDir().mkpath(quiz->storageDir() + "/assets/db/quiz.db");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: cannot open .*/storage/assets/db/quiz.db - "));
        Start start(*quiz);
        // Both callbacks come even without a database, so a start-up that waits for them doesn't
        // hang.
        QCOMPARE(start.events, (QStringList{"ready", "settings"}));
        QVERIFY(start.model->soundOn());
        QVERIFY(QFileInfo(quiz->storageDir() + "/assets/db/quiz.db").isDir());
        // Nothing was set aside either: the folder is the only entry.
        QCOMPARE(QDir(quiz->storageDir() + "/assets/db").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"quiz.db"});
    }

    // The player and the settings are loaded independently: in each row one of them is missing or
    // its query fails, and the other still has to arrive. An empty table is no error and logs
    // nothing; a dropped one logs the failed query.
    void startUpFallsBackWhenThePlayerOrTheSettingsQueryFails_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("playerLoaded");
        QTest::addColumn<bool>("settingsLoaded");
        QTest::newRow("no player row") << "DELETE FROM player_uid" << QStringList() << false << true;
        QTest::newRow("player query fails")
            << "DROP TABLE player_uid"
            << QStringList{"^database: SELECT username, email, uid FROM player_uid failed: no such table"}
            << false << true;
        QTest::newRow("no settings row") << "DELETE FROM settings" << QStringList() << true << false;
        QTest::newRow("settings query fails") << "DROP TABLE settings"
                                              << QStringList{"^database: SELECT \\* FROM settings failed: no such table"} << true << false;
    }
    void startUpFallsBackWhenThePlayerOrTheSettingsQueryFails()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, warnings);
        QFETCH(bool, playerLoaded);
        QFETCH(bool, settingsLoaded);
        {
            Start first(*quiz);
            first.loader->database()->saveUid("u-1", "Anna", {}, "anna@example.org");
            first.loader->database()->updateSettings(false, false, true);
            first.loader->database()->updateLastHighscoreGroup(42);
            // Comes last, so that it removes what the three calls before it have written.
            first.rows(change);
        }
        quiz->restart();
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        Start second(*quiz);
        QCOMPARE(second.events, (QStringList{"ready", "settings"}));
        QCOMPARE(second.model->uid(), playerLoaded ? "u-1" : "");
        QCOMPARE(second.model->username(), playerLoaded ? "Anna" : "");
        QCOMPARE(second.model->email(), playerLoaded ? "anna@example.org" : "");
        // Without settings the model keeps its defaults: sound on, no consent, no group.
        QCOMPARE(second.model->soundOn(), !settingsLoaded);
        QCOMPARE(second.model->trackingOn(), settingsLoaded);
        // False in every row: with settings the stored 1 is an answer, and without them the
        // model's default is "no consent", not "not asked".
        QVERIFY(!second.model->trackingUndefined());
        QCOMPARE(second.model->lastUsedHighscoreGroupId(), settingsLoaded ? 42 : 0);
    }

    // Nothing waits inside the block, so the end of the connection itself has to finish the CREATE
    // and all 200 INSERTs. The count comes from a second connection opened afterwards.
    void everyStatementIssuedBeforeTheConnectionEndsIsWritten()
    {
        const QString path = quiz->storageDir() + "/ended.db";
        {
            SqlConnection connection;
            connection.open(path);
            connection.execute("CREATE TABLE t (n INTEGER)");
            for (int i = 0; i < 200; ++i)
                connection.execute("INSERT INTO t (n) VALUES (:n)", {{"n", i}});
        }
        QCOMPARE(count(path, "SELECT count(*) FROM t"), 200);
    }

    void settingsChangedJustBeforeQuittingSurvive()
    {
        QProcess app;
        // The test starts its own executable in its second role. The argument is the parent of the
        // app folder, below which the child finds both app and storage.
        app.start(QCoreApplication::applicationFilePath(), {"--settings-then-quit", QFileInfo(quiz->appDir()).path()});
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const QString working = quiz->storageDir() + "/assets/db/quiz.db";
        // 200 is the last of the groups written in turn, so the final write of the queue arrived,
        // not just an early one.
        QCOMPARE(count(working, "SELECT last_highscore_group FROM settings WHERE id=1"), 200);
        QCOMPARE(count(working, "SELECT sound FROM settings WHERE id=1"), 0);
        QCOMPARE(count(working, "SELECT tracking FROM settings WHERE id=1"), 1);
    }

    void aMissingShippedFileCreatesNoDatabase()
    {
        QVERIFY(QFile::remove(quiz->appDir() + "/assets/db/quiz.db"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: cannot copy "));
        Start start(*quiz);
        QCOMPARE(start.ready, 1);
        QCOMPARE(start.settingsLoaded, 1);
        // SQLite creates a file that doesn't exist when it opens it; an empty database left here
        // would stand in the way of a later copy.
        QVERIFY(!QFile::exists(quiz->storageDir() + "/assets/db/quiz.db"));
    }

    void anUnwritableStorageStillStarts()
    {
        // A file stands where the database's folder would have to be created.
        quiz->writeFile("../storage/assets", "in the way");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: cannot create the folder of "));
        Start start(*quiz);
        QCOMPARE(start.ready, 1);
        QCOMPARE(start.settingsLoaded, 1);
        QVERIFY(start.model->soundOn());
    }
};

// Written out instead of QTEST_MAIN, because the switch has to be recognised before Qt Test reads
// the arguments and before a QCoreApplication exists: settingsThenQuit() creates its own, and a
// process may have only one.
int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--settings-then-quit") == 0)
        return settingsThenQuit(argc, argv);
    QCoreApplication app(argc, argv);
    TestDatabase test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database.moc"
