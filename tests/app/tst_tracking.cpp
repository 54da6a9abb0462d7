/*
 * Follows tracking records from the call that makes them, through the store and its file, to the
 * server's answer that deletes them. A case calls start() to write the properties and set the
 * consent, makes records through tracking() or puts them straight into the store with Chunk, then
 * sends them by hand or lets the clock reach a tick. The store keys a record by its millisecond,
 * so the mock clock decides the keys. BackEnd gives real acknowledgements, while FixedAnswerServer
 * gives chosen answers or none. Time in the app is mock time, but network answers and file writes
 * take real time and must be waited for.
 */
#include "BackEnd.h"
#include "FixedAnswerServer.h"
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "util/Chunk.h"
#include "util/PropertyFileLoader.h"
#include "util/TrackingDevice.h"
#include "util/TrackingHelper.h"
#include "util/TrackingStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTest>

class TestTracking : public QObject
{
    Q_OBJECT
private:
    // Made anew for each case and each data row, so no record, property or clock time passes from
    // one to the next.
    std::unique_ptr<TestQuiz> quiz;

    // The value of deepLinkUri also names the store, which is why the cases look for
    // "testquiz.json". Further properties are appended after the last line break, so each must be
    // a complete line.
    void start(const QString &base, bool consent = true, const QByteArray &moreProperties = {})
    {
        quiz->writeProperties(QStringLiteral("quizId=allgemeinwissen\ndeepLinkUri=testquiz\ntrackingMethod=internal\ntrackUrl=%1/track\n")
                                  .arg(base)
                                  .toUtf8()
                              + moreProperties);
        quiz->model().setTrackingOn(consent);
    }
    // Reads through the store, not from the file, so changes count at once. The keys come in the
    // order of their text: "1000" stands before "5".
    QStringList keys() { return Chunk::chunks(quiz->loader()).keys(); }
    // Mock time stands still, so this is also the key of the first record made since the clock was
    // last moved.
    QString now() { return QString::number(quiz->platform().clock().now()); }
    // Where the store "testquiz" keeps its file, found without opening the store.
    QString storePath() { return quiz->platform().dirs().resolve(QStringLiteral("lso/testquiz.json"), true); }
    // Both values are text, so a record read back from the JSON file compares equal to the one put
    // in.
    static QVariantMap record(qint64 key) { return {{QStringLiteral("currentMillis"), QString::number(key)}, {QStringLiteral("screen"), QStringLiteral("New game")}}; }
    // A store file of the records with keys first, first + 1, ... written before the store is first used.
    void writeStoreFile(qint64 first, int count, const QStringList &alsoThere = {})
    {
        QJsonObject object;
        for (qint64 key = first; key < first + count; ++key)
            object.insert(QString::number(key), QJsonObject::fromVariantMap(record(key)));
        // The store has not been used yet, so its folder may not exist.
        QDir().mkpath(QFileInfo(storePath()).path());
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
        file.close();
        for (const QString &name : alsoThere) {
            QFile other(QFileInfo(storePath()).dir().filePath(name));
            QVERIFY(other.open(QIODevice::WriteOnly));
            // JSON that breaks off in the middle, as an interrupted write leaves it.
            other.write("{\"1\": {\"scr");
        }
    }
    QStringList filesBesideTheStore() { return QFileInfo(storePath()).dir().entryList(QDir::Files, QDir::Name); }
    QJsonObject storeOnDisk()
    {
        // The store writes in the background; without this wait the file could still hold an older
        // state.
        quiz->loader().trackingFiles().waitForWrites();
        QFile file(storePath());
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    void onlyConsentRecordsAndSends_data()
    {
        QTest::addColumn<bool>("trackingOn");
        QTest::addColumn<bool>("trackingUndefined");
        QTest::addColumn<QString>("consent");
        QTest::newRow("on") << true << false << QStringLiteral("on");
        QTest::newRow("unknown") << false << true << QStringLiteral("unknown");
        QTest::newRow("off") << false << false << QStringLiteral("off");
    }
    // Checks both gates that consent controls, recording and sending. Unknown consent has its own
    // name but behaves like refusal.
    void onlyConsentRecordsAndSends()
    {
        QFETCH(bool, trackingOn);
        QFETCH(bool, trackingUndefined);
        QFETCH(QString, consent);
        FixedAnswerServer server;
        start(server.base(), trackingOn);
        quiz->model().setTrackingUndefined(trackingUndefined);
        QCOMPARE(quiz->tracking().getUserConsent(), consent);
        quiz->tracking().trackNewGame();
        quiz->tracking().timeTrack(12);
        // With consent there are two records, the new game and the duration.
        QCOMPARE(keys().size(), trackingOn ? 2 : 0);
        // Goes into the store without passing the consent check, so there is something to send in
        // every row. With consent that makes 2 + 1 = 3 posts; without it the record must stay
        // unsent.
        Chunk::serializeToLso(quiz->loader(), {{QStringLiteral("currentMillis"), QStringLiteral("1")}, {QStringLiteral("screen"), QStringLiteral("x")}});
        quiz->tracking().send();
        QCOMPARE(quiz->tracking().openPosts(), trackingOn ? 3 : 0);
        QTRY_COMPARE(quiz->tracking().openPosts(), 0);
        QCOMPARE(server.requests().size(), trackingOn ? 3 : 0);
    }

    void recordsCarryTheirFields()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        quiz->platform().device().setScreenResolution(QSize(750, 1334));
        quiz->platform().device().setAppVersion(QStringLiteral("2.1"));
        quiz->model().setUid(QStringLiteral("abc"));
        // The address is handed over percent-encoded and recorded decoded: %3A%2F%2F becomes
        // "://", %3F becomes "?" and %3D becomes "=".
        quiz->tracking().trackSpecificAdDisplayed(QStringLiteral("http%3A%2F%2F127.0.0.1%2Fpromo%3Fa%3D1"));
        const QVariantMap event = Chunk::chunks(quiz->loader()).value(now());
        QCOMPARE(event.value(QStringLiteral("screen")).toString(), QStringLiteral("Ad url displayed:http://127.0.0.1/promo?a=1"));
        QCOMPARE(event.value(QStringLiteral("screenWidth")).toString(), QStringLiteral("750"));
        QCOMPARE(event.value(QStringLiteral("appId")).toString(), QStringLiteral("allgemeinwissen"));
        QCOMPARE(event.value(QStringLiteral("method")).toString(), QStringLiteral("internal"));
        QCOMPARE(event.value(QStringLiteral("privateUniqueId")).toString(), QStringLiteral("abc"));
        QCOMPARE(event.value(QStringLiteral("manufacturer")).toString(), QStringLiteral("Apple"));
        // An exact count, so a field added to the event or dropped from it shows here even if it
        // is not checked above.
        QCOMPARE(event.size(), 13);

        // A game of 95.7 s, as the game screen reports it: milliseconds / 1000, fraction dropped.
        quiz->platform().clock().advance(1);
        // An empty player id is recorded as the text "null", not as an empty text and not by
        // leaving the field out.
        quiz->model().setUid({});
        quiz->tracking().timeTrack(int(95700 / 1000));
        const QVariantMap duration = Chunk::chunks(quiz->loader()).value(now());
        // Compares the whole map: a duration has these four fields and none of the device fields
        // that an event carries.
        QCOMPARE(duration,
                 (QVariantMap{{QStringLiteral("appId"), QStringLiteral("allgemeinwissen")}, {QStringLiteral("seconds"), QStringLiteral("95")},
                              {QStringLiteral("currentMillis"), now()}, {QStringLiteral("privateUniqueId"), QStringLiteral("null")}}));
    }

    // Records made in one millisecond of mock time are all kept: each later one takes the next free
    // millisecond, as its key and as its currentMillis, and the real back end acknowledges each.
    void recordsOfOneMillisecondAreAllKeptAndAcknowledged()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        start(server.base());
        const qint64 first = quiz->platform().clock().now();
        quiz->tracking().trackAppStart();
        quiz->tracking().trackHighscoreGeneral();
        quiz->tracking().timeTrack(7);
        const QMap<QString, QVariantMap> stored = Chunk::chunks(quiz->loader());
        // With the clock at first, the three calls take first, first + 1 and first + 2; none
        // overwrites another.
        QCOMPARE(stored.keys(), (QStringList{QString::number(first), QString::number(first + 1), QString::number(first + 2)}));
        QCOMPARE(stored.value(QString::number(first)).value(QStringLiteral("screen")).toString(), QStringLiteral("App start"));
        QCOMPARE(stored.value(QString::number(first + 1)).value(QStringLiteral("screen")).toString(), QStringLiteral("Highscore general"));
        // The currentMillis must move along with the key: an answer names the record to delete by
        // this number, and with the old value two records would claim the same one.
        QCOMPARE(stored.value(QString::number(first + 1)).value(QStringLiteral("currentMillis")).toString(), QString::number(first + 1));
        QCOMPARE(stored.value(QString::number(first + 2)).value(QStringLiteral("seconds")).toString(), QStringLiteral("7"));
        QCOMPARE(stored.value(QString::number(first + 2)).value(QStringLiteral("currentMillis")).toString(), QString::number(first + 2));
        quiz->tracking().send();
        // The store empties only if each of the three posts is answered with its own record's key.
        QTRY_VERIFY(keys().isEmpty());
    }

    void theRealServerAcknowledgesAndRecordsGo()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        start(server.base());
        quiz->tracking().trackAppStart();
        // Moves the clock so that the two records get their keys without the search for a free
        // millisecond.
        quiz->platform().clock().advance(1);
        quiz->tracking().timeTrack(95);
        QCOMPARE(keys().size(), 2);
        quiz->tracking().send();
        QTRY_VERIFY(keys().isEmpty());
    }

    void answersDecideWhatIsDeleted_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("sentKept");
        QTest::addColumn<bool>("otherKept");
        // The answer decides, not the post it belongs to: record 1000 goes, and the record just
        // sent stays because no answer names it.
        QTest::newRow("success for another record") << QByteArray(R"({"success":true,"message":1000})") << true << false;
        // The key in the answer may be a number or a text; both delete record 1000.
        QTest::newRow("success as text key") << QByteArray(R"({"success":true,"message":"1000"})") << true << false;
        // Naming a record is not enough: without success it stays and can be sent again.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":1000})") << true << true;
        QTest::newRow("no json") << QByteArray("<html>") << true << true;
        QTest::newRow("empty") << QByteArray() << true << true;
    }
    // Every post of this server gets the same answer, which names record 1000.
    void answersDecideWhatIsDeleted()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, sentKept);
        QFETCH(bool, otherKept);
        FixedAnswerServer server({{answer}});
        start(server.base());
        Chunk::serializeToLso(quiz->loader(), {{QStringLiteral("currentMillis"), QStringLiteral("1000")}, {QStringLiteral("screen"), QStringLiteral("alt")}});
        // Puts a record without fields straight into the store that Chunk uses, which has the same
        // name.
        TrackingStore(quiz->platform(), quiz->loader().trackingFiles(), QStringLiteral("testquiz")).put(QStringLiteral("5"), {});
        quiz->tracking().trackNewGame();
        quiz->tracking().send();
        QTRY_COMPARE(quiz->tracking().openPosts(), 0);
        // Three records are stored but two are posted: the one without fields is not sent.
        QCOMPARE(server.requests().size(), 2);
        // The clock has not moved, so now() is still the key of the new game record.
        QCOMPARE(keys().contains(now()), sentKept);
        QCOMPARE(keys().contains(QStringLiteral("1000")), otherKept);
        // The record without fields is gone in every row, even where no answer reports success.
        QVERIFY(!keys().contains(QStringLiteral("5")));
    }

    void recordsWaitWhileConsentIsWithdrawn()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        start(server.base());
        quiz->tracking().trackNewGame();
        quiz->model().setTrackingOn(false);
        quiz->tracking().send();
        QCOMPARE(quiz->tracking().openPosts(), 0);
        // Withdrawing consent stops the sending but does not delete what was recorded before.
        QCOMPARE(keys(), QStringList{now()});
        // The record has to survive the restart in the store's file. The start() after it gives
        // consent again, and the waiting record is then sent and acknowledged.
        quiz->restart();
        start(server.base());
        quiz->tracking().send();
        QTRY_VERIFY(keys().isEmpty());
    }

    void aCorruptStoreStartsEmptyAndIsKeptAside()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        const QString path = storePath();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"1\": {\"scr");
        file.close();
        // Reading the keys is the first use of the store. It finds the file unreadable, sets it
        // aside and goes on with no records.
        QCOMPARE(keys(), QStringList());
        quiz->tracking().trackAppStart();
        QCOMPARE(keys(), QStringList{now()});
        const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("testquiz.json.corrupt-*")});
        // One file set aside, not two: the record made afterwards goes into a fresh store file and
        // does not set it aside again.
        QCOMPARE(aside.size(), 1);
    }

    // The game model posts the stored records every 5000 ms, from its start on.
    void theModelSendsEvery5000Ms()
    {
        // An answer without success keeps the record, so the second tick has something to post
        // again.
        FixedAnswerServer server({{R"({"success":false})"}});
        start(server.base());
        quiz->tracking().timeTrack(12);
        quiz->platform().clock().advance(4999);
        QCOMPARE(quiz->tracking().openPosts(), 0);
        quiz->platform().clock().advance(1);
        QCOMPARE(quiz->tracking().openPosts(), 1);
        // The first round must be over before the clock moves on, because a tick posts nothing
        // while posts are open.
        QTRY_COMPARE(quiz->tracking().openPosts(), 0);
        quiz->platform().clock().advance(4999);
        QCOMPARE(server.requests().size(), 1);
        quiz->platform().clock().advance(1);
        QTRY_COMPARE(server.requests().size(), 2);
    }

    // A server that takes the posts and never answers: the ticks of 5000 ms post nothing while the first
    // round is open; when its posts have timed out (20000 ms of silence), the next tick posts again.
    void aSilentServerGetsNoPostsWhileTheRoundIsOpen()
    {
        // The last value makes the server take a request and leave it without an answer.
        FixedAnswerServer server({{{}, 200, true}});
        start(server.base());
        for (qint64 key : {1000, 1001, 1002})
            Chunk::serializeToLso(quiz->loader(), record(key));
        // Sending at 1000 ms sets the time-out at 1000 + 20000 = 21000 ms, between the ticks at
        // 20000 and 25000. The case can so see the round closed before the next tick opens
        // another.
        quiz->platform().clock().advance(1000);
        quiz->tracking().send();
        quiz->platform().clock().advance(19000); // four ticks: 5000, 10000, 15000, 20000 ms after the start
        QTRY_COMPARE(server.requests().size(), 3);
        QCOMPARE(quiz->tracking().openPosts(), 3);
        quiz->platform().clock().advance(1000); // the posts time out
        QCOMPARE(quiz->tracking().openPosts(), 0);
        quiz->platform().clock().advance(4000); // the tick 25000 ms after the start
        QCOMPARE(quiz->tracking().openPosts(), 3);
        // Two rounds of three posts; the four ticks during the first round added none.
        QTRY_COMPARE(server.requests().size(), 6);
        // A time-out is no acknowledgement, so the three records are still stored.
        QCOMPARE(keys().size(), 3);
    }

    // Every client goes through the app's one network manager, which opens at most 6 connections to a
    // host: with a silent server the seventh post onwards waits in its queue and never arrives.
    void postsShareTheConnectionsToTheServer()
    {
        FixedAnswerServer server({{{}, 200, true}});
        start(server.base());
        for (qint64 key = 1000; key < 1010; ++key)
            Chunk::serializeToLso(quiz->loader(), record(key));
        quiz->tracking().send();
        // Open posts include those still waiting for a connection, so all ten count although six
        // can be under way.
        QCOMPARE(quiz->tracking().openPosts(), 10);
        QTRY_COMPARE(server.requests().size(), 6);
        // The clock has not moved, so no post has timed out and the four waiting ones are still
        // open.
        QCOMPARE(quiz->tracking().openPosts(), 10);
    }

    void theStoreKeepsTheNewestRecords_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("kept");
        // The keys 8 to 11 are stored and 12 is added. With a limit of 3 the records 10, 11 and 12
        // stay.
        QTest::newRow("limit 3") << QByteArray("trackingMaxRecords=3\n") << 4 << 3;
        QTest::newRow("limit above the records") << QByteArray("trackingMaxRecords=10\n") << 4 << 5;
        // The keys 8 to 5007 are stored and 5008 is added. That is one more than 5000, so record 8
        // goes. The two rows below reach the same limit through values that give none.
        QTest::newRow("no key: 5000") << QByteArray() << 5000 << 5000;
        QTest::newRow("0 is no limit: 5000") << QByteArray("trackingMaxRecords=0\n") << 5000 << 5000;
        QTest::newRow("no number: 5000") << QByteArray("trackingMaxRecords=viele\n") << 5000 << 5000;
    }
    // The stored records have the keys 8, 9, 10, ...; one more is recorded. The oldest are those of the
    // lowest numbers (as text, "10" would sort before "8").
    void theStoreKeepsTheNewestRecords()
    {
        QFETCH(QByteArray, property);
        QFETCH(int, stored);
        QFETCH(int, kept);
        start(QStringLiteral("http://127.0.0.1:1"), true, property);
        // Written to the file directly and before the store's first use, so the store reads these
        // records when the next line adds one.
        writeStoreFile(8, stored);
        const qint64 newest = 8 + stored;
        Chunk::serializeToLso(quiz->loader(), record(newest));
        // A list of keys, which hides the helper now() in this case.
        const QStringList now = keys();
        QCOMPARE(now.size(), kept);
        QVERIFY(now.contains(QString::number(newest)));
        // Record 8 is the oldest and stays only if nothing was dropped, as in the row with 4 + 1 =
        // 5 kept.
        QCOMPARE(now.contains(QStringLiteral("8")), kept == stored + 1);
        // The oldest record that may stay: with newest 12 and 3 kept it is 12 - 3 + 1 = 10.
        // Sorting the keys as text would drop it before 8 and 9.
        QVERIFY(now.contains(QString::number(newest - kept + 1)));
        // The limit holds in the file as well, not just for the records in memory.
        QCOMPARE(storeOnDisk().size(), kept);
    }

    // A write that was killed leaves its copy "<store>.json.XXXXXX" beside the store; the first use of the
    // store removes it and keeps the store and the files set aside as unreadable.
    void theFirstUseRemovesUnfinishedCopies()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        // Three neighbours of the store: an unfinished copy of its own, a file set aside, and an
        // unfinished copy of another store. Only the first may be removed.
        writeStoreFile(1000, 2, {QStringLiteral("testquiz.json.Ab3dEf"), QStringLiteral("testquiz.json.corrupt-5"), QStringLiteral("other.json.Ab3dEf")});
        QCOMPARE(keys(), (QStringList{QStringLiteral("1000"), QStringLiteral("1001")}));
        QCOMPARE(filesBesideTheStore(), (QStringList{QStringLiteral("other.json.Ab3dEf"), QStringLiteral("testquiz.json"), QStringLiteral("testquiz.json.corrupt-5")}));
    }

    // Changes reach the file in the background, the newest state last, and nothing else stays beside it.
    void changesReachTheFile()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        writeStoreFile(1000, 1);
        for (qint64 key = 2000; key < 2050; ++key)
            Chunk::serializeToLso(quiz->loader(), record(key));
        // One deleted record comes from the file and the other is the last one added, so a late
        // write of an older state would bring one of them back.
        Chunk::deleteChunk(quiz->loader(), QStringLiteral("1000"));
        Chunk::deleteChunk(quiz->loader(), QStringLiteral("2049"));
        const QJsonObject disk = storeOnDisk();
        // One record from the file and 50 new ones make 51; two are deleted, which leaves 49.
        QCOMPARE(disk.size(), 49);
        QVERIFY(!disk.contains(QStringLiteral("1000")));
        QVERIFY(!disk.contains(QStringLiteral("2049")));
        QCOMPARE(disk.value(QStringLiteral("2048")).toObject().toVariantMap(), record(2048));
        QCOMPARE(filesBesideTheStore(), QStringList{QStringLiteral("testquiz.json")});
    }

    void androidDeviceFields_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("osName");
        QTest::addColumn<QString>("osVersion");
        QTest::newRow("reported") << "Fairphone" << "FP4" << "Android" << "13";
        // Facts that are not reported stay empty. The version field still has its prefix and then
        // reads "Android OS " with the space at its end.
        QTest::newRow("nothing reported") << "" << "" << "" << "";
    }
    // On Android the record carries what the device information reports, each fact in its own field.
    void androidDeviceFields()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, model);
        QFETCH(QString, osName);
        QFETCH(QString, osVersion);
        start(QStringLiteral("http://127.0.0.1:1"));
        DeviceInfo &device = quiz->platform().device();
        device.setPlatform(QStringLiteral("android"));
        device.setManufacturer(manufacturer);
        device.setModel(model);
        device.setOsName(osName);
        device.setOsVersion(osVersion);
        quiz->tracking().trackNewGame();
        // On Android the event is not stored by the call itself, as it waits for the device
        // information. Reading the store here still finds nothing.
        QCOMPARE(keys(), QStringList());
        quiz->platform().clock().runDue(); // the device information answers on the next frame
        const QVariantMap event = Chunk::chunks(quiz->loader()).value(now());
        QCOMPARE(event.value(QStringLiteral("manufacturer")).toString(), manufacturer);
        QCOMPARE(event.value(QStringLiteral("model")).toString(), model);
        QCOMPARE(event.value(QStringLiteral("os")).toString(), osName);
        QCOMPARE(event.value(QStringLiteral("osVersion")).toString(), QStringLiteral("Android OS ") + osVersion);
    }

    // The desktop stands in for a device without maker and model: they stay empty, and the machine's
    // name, which could tell who plays, is sent nowhere.
    void theDesktopReportsNoMakerOrModel()
    {
        DeviceInfo device;
        device.readFromSystem();
        QCOMPARE(device.manufacturer(), QString());
        QCOMPARE(device.model(), QString());
        // The version is that of the system the test runs on, so it is compared with Qt's value
        // and not with a fixed text.
        QCOMPARE(device.osVersion(), QSysInfo::productVersion());
        QVERIFY(device.osName() != QSysInfo::machineHostName());
    }

    void appleDeviceFields_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("version");
        // The version is the part between the system's name and the model word: "iPhone OS 10.3
        // iPhone9,3" gives "10.3".
        QTest::newRow("phone") << false << "iPhone OS 10.3 iPhone9,3" << "10.3";
        QTest::newRow("tablet") << true << "iPad OS 9.3.5 iPad5,1" << "9.3.5";
        // Without a model word behind it the version is not recognised and stays empty, although
        // the number is there.
        QTest::newRow("no model word") << false << "iPhone OS 10.3" << "";
        QTest::newRow("desktop") << false << "Debian GNU/Linux 12 (bookworm)" << "";
    }
    void appleDeviceFields()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, description);
        QFETCH(QString, version);
        const QVariantMap fields = TrackingDevice::appleFields(tablet, description);
        QCOMPARE(fields.value(QStringLiteral("osVersion")).toString(), version);
        // Model and system name follow the tablet flag and not the description: the desktop row,
        // which names no Apple device, still gives "iPhone" and "iPhone OS".
        QCOMPARE(fields.value(QStringLiteral("model")).toString(), tablet ? QStringLiteral("iPad") : QStringLiteral("iPhone"));
        QCOMPARE(fields.value(QStringLiteral("os")).toString(), tablet ? QStringLiteral("iPad OS") : QStringLiteral("iPhone OS"));
    }
};

// The cases show no window, but they need the event loop of the application object for the network
// and the waiting checks.
QTEST_GUILESS_MAIN(TestTracking)
#include "tst_tracking.moc"
