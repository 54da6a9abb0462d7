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
#include <QTest>

class TestTracking : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;

    void start(const QString &base, bool consent = true)
    {
        quiz->writeProperties(QStringLiteral("quizId=allgemeinwissen\ndeepLinkUri=testquiz\ntrackingMethod=internal\ntrackUrl=%1/track\n")
                                  .arg(base)
                                  .toUtf8());
        ModelLocator::getInstance()->setTrackingOn(consent);
    }
    static QStringList keys() { return Chunk::chunks().keys(); }
    static QString now() { return QString::number(Platform::clock().now()); }

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    void onlyConsentRecordsAndSends_data()
    {
        QTest::addColumn<bool>("trackingOn");
        QTest::addColumn<bool>("trackingUndefined");
        QTest::addColumn<QString>("consent");
        QTest::newRow("on") << true << false << TrackingHelper::USER_CONSENT_ON;
        QTest::newRow("unknown") << false << true << TrackingHelper::USER_CONSENT_UNKNOWN;
        QTest::newRow("off") << false << false << TrackingHelper::USER_CONSENT_OFF;
    }
    void onlyConsentRecordsAndSends()
    {
        QFETCH(bool, trackingOn);
        QFETCH(bool, trackingUndefined);
        QFETCH(QString, consent);
        FixedAnswerServer server;
        start(server.base(), trackingOn);
        ModelLocator::getInstance()->trackingUndefined = trackingUndefined;
        QCOMPARE(TrackingHelper::getUserConsent(), consent);
        TrackingHelper::trackNewGame();
        TrackingHelper::timeTrack(12);
        QCOMPARE(keys().size(), trackingOn ? 1 : 0);
        Chunk::serializeToLso({{QStringLiteral("currentMillis"), QStringLiteral("1")}, {QStringLiteral("screen"), QStringLiteral("x")}});
        TrackingHelper::send();
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), trackingOn ? 2 : 0);
    }

    void recordsCarryTheirFields()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        Platform::device().setScreenResolution(QSize(750, 1334));
        Platform::device().setAppVersion(QStringLiteral("2.1"));
        ModelLocator::getInstance()->uid = QStringLiteral("abc");
        TrackingHelper::trackSpecificAdDisplayed(QStringLiteral("http%3A%2F%2F127.0.0.1%2Fpromo%3Fa%3D1"));
        const QVariantMap event = Chunk::chunks().value(now());
        QCOMPARE(event.value(QStringLiteral("screen")).toString(), QStringLiteral("Ad url displayed:http://127.0.0.1/promo?a=1"));
        QCOMPARE(event.value(QStringLiteral("screenWidth")).toString(), QStringLiteral("750"));
        QCOMPARE(event.value(QStringLiteral("appId")).toString(), QStringLiteral("allgemeinwissen"));
        QCOMPARE(event.value(QStringLiteral("method")).toString(), QStringLiteral("internal"));
        QCOMPARE(event.value(QStringLiteral("privateUniqueId")).toString(), QStringLiteral("abc"));
        QCOMPARE(event.value(QStringLiteral("manufacturer")).toString(), QStringLiteral("Apple"));
        QCOMPARE(event.size(), 13);

        // A game of 95.7 s, as the game screen reports it: milliseconds / 1000, fraction dropped.
        Platform::clock().advance(1);
        ModelLocator::getInstance()->uid.clear();
        TrackingHelper::timeTrack(int(95700 / 1000));
        const QVariantMap duration = Chunk::chunks().value(now());
        QCOMPARE(duration,
                 (QVariantMap{{QStringLiteral("appId"), QStringLiteral("allgemeinwissen")}, {QStringLiteral("seconds"), QStringLiteral("95")},
                              {QStringLiteral("currentMillis"), now()}, {QStringLiteral("privateUniqueId"), QStringLiteral("null")}}));
    }

    void sameMillisecondKeepsTheLaterRecord()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        TrackingHelper::trackAppStart();
        TrackingHelper::trackHighscoreGeneral();
        QCOMPARE(keys(), QStringList{now()});
        QCOMPARE(Chunk::chunks().value(now()).value(QStringLiteral("screen")).toString(), QStringLiteral("Highscore general"));
    }

    void theRealServerAcknowledgesAndRecordsGo()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        start(server.base());
        TrackingHelper::trackAppStart();
        Platform::clock().advance(1);
        TrackingHelper::timeTrack(95);
        QCOMPARE(keys().size(), 2);
        TrackingHelper::send();
        QTRY_VERIFY(keys().isEmpty());
    }

    void answersDecideWhatIsDeleted_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("sentKept");
        QTest::addColumn<bool>("otherKept");
        QTest::newRow("success for another record") << QByteArray(R"({"success":true,"message":1000})") << true << false;
        QTest::newRow("success as text key") << QByteArray(R"({"success":true,"message":"1000"})") << true << false;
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
        Chunk::serializeToLso({{QStringLiteral("currentMillis"), QStringLiteral("1000")}, {QStringLiteral("screen"), QStringLiteral("alt")}});
        TrackingStore(QStringLiteral("testquiz")).put(QStringLiteral("5"), {});
        TrackingHelper::trackNewGame();
        TrackingHelper::send();
        QTRY_COMPARE(server.requests().size(), 2);
        QTest::qWait(50);
        QCOMPARE(keys().contains(now()), sentKept);
        QCOMPARE(keys().contains(QStringLiteral("1000")), otherKept);
        QVERIFY(!keys().contains(QStringLiteral("5")));
    }

    void recordsWaitWhileConsentIsWithdrawn()
    {
        BackEnd server;
        QVERIFY(server.isRunning());
        start(server.base());
        TrackingHelper::trackNewGame();
        ModelLocator::getInstance()->setTrackingOn(false);
        TrackingHelper::send();
        QTest::qWait(100);
        QCOMPARE(keys(), QStringList{now()});
        quiz->restart();
        start(server.base());
        TrackingHelper::send();
        QTRY_VERIFY(keys().isEmpty());
    }

    void aCorruptStoreStartsEmptyAndIsKeptAside()
    {
        start(QStringLiteral("http://127.0.0.1:1"));
        const QString path = TrackingStore(QStringLiteral("testquiz")).path();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"1\": {\"scr");
        file.close();
        QCOMPARE(keys(), QStringList());
        TrackingHelper::trackAppStart();
        QCOMPARE(keys(), QStringList{now()});
        const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("testquiz.json.corrupt-*")});
        QCOMPARE(aside.size(), 1);
    }

    void appleDeviceFields_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("version");
        QTest::newRow("phone") << false << "iPhone OS 10.3 iPhone9,3" << "10.3";
        QTest::newRow("tablet") << true << "iPad OS 9.3.5 iPad5,1" << "9.3.5";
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
        QCOMPARE(fields.value(QStringLiteral("model")).toString(), tablet ? QStringLiteral("iPad") : QStringLiteral("iPhone"));
        QCOMPARE(fields.value(QStringLiteral("os")).toString(), tablet ? QStringLiteral("iPad OS") : QStringLiteral("iPhone OS"));
    }
};

QTEST_GUILESS_MAIN(TestTracking)
#include "tst_tracking.moc"
