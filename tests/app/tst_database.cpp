#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SqlConnection.h"
#include "util/HighscoreHelper.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

#include <QDir>
#include <QTest>

namespace {

// One start of the app's database: opens it the way the home screen does and waits until it is done.
struct Start {
    explicit Start(const TestQuiz &quiz)
    {
        Q_UNUSED(quiz)
        loader = PropertyFileLoader::getInstance();
        model = ModelLocator::getInstance();
        loader->database()->onLoadSettingsCallback = [this] { ++settingsLoaded; };
        loader->openDatabase([this] { ++ready; });
        idle();
    }
    void idle() { loader->dbConnection()->waitForIdle(); }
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
};

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;

private slots:
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties("rankingEnabled=false\n");
        quiz->installShippedDatabase();
    }
    void cleanup() { quiz.reset(); }

    void firstStartCopiesMigratesAndLoadsDefaults()
    {
        Start start(*quiz);
        QVERIFY(start.loader->databaseReady());
        QCOMPARE(start.ready, 1);
        QCOMPARE(start.settingsLoaded, 1);
        QVERIFY(QFile::exists(quiz->storageDir() + "/assets/db/quiz.db"));
        QCOMPARE(start.rows("SELECT count(*) AS n FROM migration").first().value("n").toInt(), 9);
        QVERIFY(start.model->soundOn());
        QVERIFY(start.model->trackingUndefined);
        QCOMPARE(start.model->lastUsedHighscoreGroupId, 0);

        start.loader->openDatabase([&] { ++start.ready; }); // already open: ready at once
        QCOMPARE(start.ready, 2);
    }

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
        QVERIFY(!second.model->trackingUndefined);
        QCOMPARE(second.model->lastUsedHighscoreGroupId, 42);
        QCOMPARE(second.model->username(), "Anna");
        QCOMPARE(second.model->uid, "u-1");
        QCOMPARE(second.model->email(), "anna@example.org");
        QCOMPARE(second.rows("SELECT count(*) AS n FROM migration").first().value("n").toInt(), 9);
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
    void trackingConsentMapsToTheModel()
    {
        QFETCH(int, stored);
        QFETCH(bool, on);
        QFETCH(bool, undefined);
        {
            Start first(*quiz);
            first.rows(QString("UPDATE settings SET tracking=%1").arg(stored));
        }
        quiz->restart();
        Start second(*quiz);
        QCOMPARE(second.model->trackingOn(), on);
        QCOMPARE(second.model->trackingUndefined, undefined);
    }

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
        start.model->uid = "u-1";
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
        db->onAdvertiseCallback = [&] { ++advertiseLoads; };
        db->updateAdvertise(3);
        db->loadAdvertise();
        start.idle();
        QCOMPARE(start.model->lastAdIndex, 3);
        QCOMPARE(advertiseLoads, 1);

        QList<std::pair<int, QDateTime>> counts;
        db->lastAdvertiseDisplayCallback = [&](int count, const QDateTime &last) { counts.append({count, last}); };
        db->loadLastAdDisplayCount(); // first check of the day creates today's row
        start.idle();
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts[0].first, 0);
        QVERIFY(!counts[0].second.isValid());
        const QString utcToday = QDateTime::currentDateTimeUtc().date().toString("yyyy-MM-dd");
        QCOMPARE(start.rows("SELECT display_day FROM last_ads").first().value("display_day").toString(), utcToday + " 02:00:00");

        db->updateAdvertiseCount();
        db->updateAdvertiseCount();
        db->loadLastAdDisplayCount();
        start.idle();
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[1].first, 2);
        QVERIFY(qAbs(counts[1].second.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(start.rows("SELECT count(*) AS n FROM last_ads").first().value("n").toInt(), 1);
        qunsetenv("TZ");
        tzset();
    }

    void localHighscoresBestFirstAndReset()
    {
        Start start(*quiz);
        HighscoreHelper helper;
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
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value("name").toString(), "Bert");
        QCOMPARE(rows[1].toMap().value("points").toInt(), 870);
        QCOMPARE(rows[2].toMap().value("points").toInt(), 870);
        QCOMPARE(rows[0].toMap().value("playdate").toString(),
                 QDateTime::fromMSecsSinceEpoch(TestQuiz::START_TIME).toString("yyyy-MM-dd HH:mm:ss"));

        helper.resetLocalHighscore();
        helper.getHighscores([&](const QVariant &list) { rows = list.toList(); }, {});
        start.idle();
        QVERIFY(rows.isEmpty());
    }

    void aBrokenDatabaseLeavesTheModelOnDefaultsAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("Das ist keine Datenbank, sondern Text.\n").repeated(200);
        QFile shipped(QUIZ_SAMPLE_QUIZ_DIR "/assets/db/quiz.db");
        shipped.open(QIODevice::ReadOnly);
        QTest::newRow("truncated") << shipped.readAll().left(1000);
    }
    void aBrokenDatabaseLeavesTheModelOnDefaultsAndIsKept()
    {
        QFETCH(QByteArray, content);
        QDir().mkpath(quiz->storageDir() + "/assets/db");
        QFile working(quiz->storageDir() + "/assets/db/quiz.db");
        QVERIFY(working.open(QIODevice::WriteOnly));
        working.write(content);
        working.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: open .*quiz.db failed: "));
        Start start(*quiz);
        QCOMPARE(start.ready, 1);
        QCOMPARE(start.settingsLoaded, 1);
        QVERIFY(start.model->soundOn());
        QVERIFY(working.open(QIODevice::ReadOnly));
        QCOMPARE(working.readAll(), content);
    }

    void aMissingShippedFileCreatesNoDatabase()
    {
        QVERIFY(QFile::remove(quiz->appDir() + "/assets/db/quiz.db"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^database: cannot copy "));
        Start start(*quiz);
        QCOMPARE(start.ready, 1);
        QCOMPARE(start.settingsLoaded, 1);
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

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
