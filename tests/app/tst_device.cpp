/*
 * Checks how the quiz tells a phone from a tablet: which Apple model and kind an OS description
 * yields, which class it gives together with screen size and density, and when that class is
 * decided anew. The class cases build a TestQuiz, write its properties, set the measurements on
 * its platform's device and then ask the model through detectDevice(). The measurements must be
 * set before that call, because it decides from what it finds at that moment. The loader's
 * isTablet() shows what a decision left behind.
 */
#include "TestQuiz.h"

#include "data/DeviceClass.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "util/PropertyFileLoader.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

class TestDevice : public QObject
{
    Q_OBJECT
private slots:
    void appleModelAndKind_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("kind");

        // The model is the fourth word of the description. Expected names go from exact to coarse:
        // iPhone1,1 stays whole, iPhone1,2 is cut to iPhone1, and iPhone6,2 falls back to the bare
        // family.
        QTest::newRow("first iPhone") << "iPhone OS 3.1 iPhone1,1" << "iPhone1,1" << "iPhone";
        QTest::newRow("iPhone 3G") << "iPhone OS 4.2 iPhone1,2" << "iPhone1" << "iPhone";
        QTest::newRow("later iPhone") << "iPhone OS 7.0 iPhone6,2" << "iPhone" << "iPhone";
        QTest::newRow("iPad 3") << "iPhone OS 6.1 iPad3,4" << "iPad3" << "iPad";
        QTest::newRow("later iPad") << "iPhone OS 8.0 iPad5,1" << "iPad" << "iPad";
        QTest::newRow("iPod touch 4") << "iPhone OS 6.1 iPod4,1" << "iPod4,1" << "iPhone";
        QTest::newRow("later iPod") << "iPhone OS 8.0 iPod7,1" << "iPod" << "iPhone";
        QTest::newRow("unknown Apple hardware") << "iPhone OS 8.0 AppleTV2,1" << "unknown" << "unknown";
        QTest::newRow("not iPhone OS") << "Android 4.4 iPad3,4" << "unknown" << "unknown";
        QTest::newRow("desktop") << "Debian GNU/Linux 12 (bookworm)" << "unknown" << "unknown";
        QTest::newRow("too few words") << "iPhone OS" << "unknown" << "unknown";
        QTest::newRow("empty") << "" << "unknown" << "unknown";
    }
    void appleModelAndKind()
    {
        QFETCH(QString, os);
        QFETCH(QString, model);
        QFETCH(QString, kind);
        QCOMPARE(DeviceClass::appleModel(os), model);
        // kindOf() gets the model, not the description, so "unknown" has to pass through it
        // unchanged.
        QCOMPARE(DeviceClass::kindOf(DeviceClass::appleModel(os)), kind);
    }

    void classBySize_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("deviceClass");
        QTest::addColumn<bool>("tabletFlag");

        // For Apple hardware the name outweighs the size: 1024 / 326 is about 3.1 inches and still
        // a tablet, while 1920 / 160 = 12 inches in the next row is still a phone.
        QTest::newRow("small iPad is still a tablet") << "iPhone OS 6.1 iPad2,5" << QSize(768, 1024) << 326.0 << "tablet" << true;
        QTest::newRow("big iPhone is still a phone") << "iPhone OS 8.0 iPhone7,1" << QSize(1080, 1920) << 160.0 << "phone" << false;
        // Otherwise the longer side in inches decides, with 7 as the first tablet value: 1104 /
        // 160 = 6.9, 1120 / 160 = 7.0. The diagonal of this first screen is already above 7.
        QTest::newRow("6.9 inches") << "Android" << QSize(600, 1104) << 160.0 << "phone" << false;
        QTest::newRow("7 inches") << "Android" << QSize(600, 1120) << 160.0 << "tablet" << true;
        QTest::newRow("landscape 10 inches") << "Android" << QSize(2560, 1600) << 256.0 << "tablet" << true;
    }
    void classBySize()
    {
        QFETCH(QString, os);
        QFETCH(QSize, screen);
        QFETCH(double, dpi);
        QFETCH(QString, deviceClass);
        QFETCH(bool, tabletFlag);
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        quiz.platform().device().setOsDescription(os);
        quiz.platform().device().setScreenResolution(screen);
        quiz.platform().device().setScreenDpi(dpi);
        QCOMPARE(quiz.model().detectDevice(), deviceClass);
        QCOMPARE(quiz.loader().isTablet(), tabletFlag);
    }

    // The tablet images reload at each decision, so their count tells how often the class was decided.
    void decidesAgainOnlyWhenTheStageAppearsOrTheMeasurementChanges()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear.png");
        quiz.writeProperties("iconGear160Tablet=assets/img/gear.png\n");
        quiz.platform().device().setOsDescription("Android");
        quiz.platform().device().setScreenResolution(QSize(800, 1280));
        quiz.platform().device().setScreenDpi(160);
        PropertyFileLoader *loader = &quiz.loader();
        ModelLocator *model = &quiz.model();
        // Loads begun while the quiz was built must be finished and delivered before the spy
        // connects, or they would count as decisions.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QSignalSpy decisions(loader, &PropertyFileLoader::imageUpdated);
        const auto decisionsSoFar = [&] {
            // The pool has to finish first, so that whatever it posted to this thread is in the
            // queue when the events are sent.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
            return decisions.count();
        };

        QCOMPARE(model->detectDevice(), "tablet");   // first call: screen resolution
        QCOMPARE(decisionsSoFar(), 1);
        QCOMPARE(model->detectDevice(), "tablet");   // unchanged: no new decision
        QCOMPARE(decisionsSoFar(), 1);

        // The next call measures the stage: 1232 / 160 = 7.7 inches is still a tablet, yet the
        // changed measurement alone brings a new decision.
        quiz.platform().device().setStageSize(QSize(800, 1232)); // the window exists now
        QCOMPARE(model->detectDevice(), "tablet");
        QCOMPARE(decisionsSoFar(), 2);
        QCOMPARE(model->detectDevice(), "tablet");   // screen again, differs from the stage
        QCOMPARE(decisionsSoFar(), 3);
        QCOMPARE(model->detectDevice(), "tablet");   // stays
        QCOMPARE(model->detectDevice(), "tablet");
        QCOMPARE(decisionsSoFar(), 3);
    }

    void aPhoneStageOnATabletScreenKeepsTheTabletImages()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        quiz.platform().device().setScreenResolution(QSize(800, 1280));
        quiz.platform().device().setScreenDpi(160);
        ModelLocator *model = &quiz.model();
        QCOMPARE(model->detectDevice(), "tablet");
        // 600 / 160 = 3.75 inches gives a phone, after 1280 / 160 = 8 inches gave a tablet. The
        // loader keeps its flag from the first decision, so class and image set can differ here.
        quiz.platform().device().setStageSize(QSize(400, 600));
        QCOMPARE(model->detectDevice(), "phone");
        QVERIFY(quiz.loader().isTablet());
    }
};

QTEST_GUILESS_MAIN(TestDevice)
#include "tst_device.moc"
