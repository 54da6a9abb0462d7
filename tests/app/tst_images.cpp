#include "TestQuiz.h"

#include "util/HighDPIBitmapSource.h"
#include "util/ImageSlot.h"
#include "util/PropertyFileLoader.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

class TestImages : public QObject
{
    Q_OBJECT
private:
    // Lets every image decode that is under way finish and deliver its result; returns all events so far.
    static QList<MyDataEvent> waitForImages(QSignalSpy &spy)
    {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QList<MyDataEvent> events;
        for (const auto &arguments : spy)
            events.append(arguments.at(0).value<MyDataEvent>());
        return events;
    }

private slots:
    void tabletMappingOfSlots_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("given"); // empty: no image

        QTest::newRow("phone icon") << false << "iconGear160" << "iconGear160";
        QTest::newRow("tablet icon") << true << "iconGear160" << "iconGear160Tablet";
        QTest::newRow("tablet logo") << true << "logoPng400" << "logoPng400Tablet";
        QTest::newRow("advertising slot has no tablet variant") << true << "advertiseImage160" << "advertiseImage160";
        QTest::newRow("game background has no tablet variant") << true << "inGameBackgroundImage" << "inGameBackgroundImage";
        QTest::newRow("no such slot") << true << "iconNothing160" << "";
        QTest::newRow("empty name") << false << "" << "";
    }
    void tabletMappingOfSlots()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, asked);
        QFETCH(QString, given);
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader *loader = &quiz.loader();
        loader->setTablet(tablet);
        ImageSlot *slot = loader->getImage(asked);
        QCOMPARE(slot ? slot->objectName() : QString(), given);
    }

    // Thirteen families in four densities, phone and tablet (104), two single slots and four advertising ones.
    void theLoaderHasOneSlotPerImageName()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader loader(quiz.platform(), false);
        const QStringList names = loader.slotNames();
        QCOMPARE(names.size(), 110);
        for (const char *name : {"iconGear160", "iconOptOut240Tablet", "iconGenericShare320", "iconShare400Tablet", "iconFacebook160",
                                 "iconTwitter240", "iconArrow320Tablet", "iconTelephone400", "iconAlternative160Tablet",
                                 "iconFiftyFifty240", "advertiseCloseCrossImage320Tablet", "logoPng400", "claimPng160Tablet",
                                 "inGameBackgroundImage", "homeScreenBackgroundImage400", "advertiseImage160", "advertiseImage240",
                                 "advertiseImage320", "advertiseImage400"})
            QVERIFY2(names.contains(QString::fromLatin1(name)), name);
        QVERIFY(!names.contains("inGameBackgroundImageTablet"));
        QVERIFY(!names.contains("advertiseImage400Tablet"));
    }

    void loadsConfiguredImagesAndAnnouncesEachWithItsPath()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear.png", QSize(40, 40));
        quiz.writeImage("assets/img/logo.png", QSize(24, 10));
        quiz.writeFile("assets/img/broken.png", "\x89PNG but not really");
        quiz.writeProperties("iconGear160=assets/img/gear.png\n"
                             "iconArrow160=assets/img/missing.png\n"
                             "iconShare160=assets/img/broken.png\n"
                             "logoPng240=assets/img/logo.png\n"
                             "claimPng240=\n");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^images: cannot read .*missing.png"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^images: not a readable PNG or JPEG image: .*broken.png"));
        PropertyFileLoader loader(quiz.platform(), false);
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        loader.init();
        const QList<MyDataEvent> events = waitForImages(spy);
        QCOMPARE(events.size(), 2);
        QStringList paths;
        for (const MyDataEvent &event : events) {
            QCOMPARE(event.type, QStringLiteral("image_updated"));
            QCOMPARE(event.key, QString());
            paths << event.data.toString();
        }
        paths.sort();
        QCOMPARE(paths, (QStringList{"assets/img/gear.png", "assets/img/logo.png"}));
        QCOMPARE(loader.slot("iconGear160")->size(), QSize(40, 40));
        QVERIFY(loader.slot("iconArrow160")->isEmpty());
        QVERIFY(loader.slot("iconShare160")->isEmpty());
    }

    void reloadingReplacesPixelsInTheSameSlot()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/bg.png", QSize(8, 8), Qt::red);
        quiz.writeProperties("inGameBackgroundImage=assets/img/bg.png\n");
        PropertyFileLoader *loader = &quiz.loader();
        ImageSlot *slot = loader->getImage("inGameBackgroundImage");
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        waitForImages(spy);
        QVERIFY(!slot->isEmpty());
        const QUrl firstUrl = slot->url();
        quiz.writeImage("assets/img/bg.png", QSize(8, 8), Qt::blue);
        loader->init();
        waitForImages(spy);
        QCOMPARE(slot->image().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(loader->getImage("inGameBackgroundImage"), slot);
        QVERIFY(slot->url() != firstUrl);
    }

    // Decodes finish in any order; a slot ends with the image of its newest load, and only that one is
    // announced. The first load here is a large image, so it finishes after the second, tiny one.
    void theNewestLoadIntoASlotWins()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/old.png", QSize(3000, 3000), Qt::red);
        quiz.writeImage("assets/img/new.png", QSize(4, 4), Qt::blue);
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader *loader = &quiz.loader();
        ImageSlot *slot = loader->slot("inGameBackgroundImage");
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        loader->loadImage("assets/img/old.png", slot);
        loader->loadImage("assets/img/new.png", slot);
        const QList<MyDataEvent> events = waitForImages(spy);
        QCOMPARE(slot->size(), QSize(4, 4));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].data.toString(), "assets/img/new.png");
    }

    void tabletArtworkGoesIntoThePhoneSlotsOfSixFamilies()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear.png", QSize(10, 10));
        quiz.writeImage("assets/img/gearTablet.png", QSize(15, 15));
        quiz.writeImage("assets/img/share.png", QSize(10, 10));
        quiz.writeImage("assets/img/shareTablet.png", QSize(15, 15));
        quiz.writeProperties("iconGear240=assets/img/gear.png\niconGear240Tablet=assets/img/gearTablet.png\n"
                             "iconShare240=assets/img/share.png\niconShare240Tablet=assets/img/shareTablet.png\n");
        PropertyFileLoader *loader = &quiz.loader();
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        waitForImages(spy);
        loader->initTabletSpecificAssets(); // on a phone: nothing
        loader->setTablet(true);
        loader->initTabletSpecificAssets();
        waitForImages(spy);
        QCOMPARE(spy.count(), 5);
        QCOMPARE(loader->slot("iconGear240")->size(), QSize(15, 15));
        QCOMPARE(loader->slot("iconShare240")->size(), QSize(10, 10));
    }

    void advertisingImagePathAndKey_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("file");
        QTest::newRow("phone") << false << "assets/ad/phone-ad-2-240.jpg";
        QTest::newRow("tablet") << true << "assets/ad/tablet-ad-2-240.jpg";
    }
    void advertisingImagePathAndKey()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, file);
        TestQuiz quiz;
        quiz.writeProperties("advertiseBasePath=assets/ad/\n");
        QImage image(6, 9, QImage::Format_RGB32);
        image.fill(Qt::green);
        QDir().mkpath(quiz.appDir() + "/assets/ad");
        QVERIFY(image.save(quiz.appDir() + "/" + file, "JPEG"));
        PropertyFileLoader *loader = &quiz.loader();
        loader->setTablet(tablet);
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        loader->getAdImage(240, 2, loader->advertiseImage400);
        const QList<MyDataEvent> events = waitForImages(spy);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].data.toString(), file);
        QCOMPARE(events[0].key, "advertise");
        QCOMPARE(loader->advertiseImage400->size(), QSize(6, 9));
    }

    void highDpiFallback_data()
    {
        QTest::addColumn<QStringList>("entries"); // 160, 240, 320, 400; "" = not set
        QTest::addColumn<int>("dpiClass");
        QTest::addColumn<QString>("chosen");

        const QStringList all{"a160", "a240", "a320", "a400"};
        QTest::newRow("160 own") << all << 160 << "a160";
        QTest::newRow("400 own") << all << 400 << "a400";
        QTest::newRow("240 prefers 320 over 160") << QStringList{"a160", "", "a320", "a400"} << 240 << "a320";
        QTest::newRow("240 with only 160 and 400") << QStringList{"a160", "", "", "a400"} << 240 << "a160";
        QTest::newRow("320 prefers 240") << QStringList{"a160", "a240", "", "a400"} << 320 << "a240";
        QTest::newRow("320 last resort 400") << QStringList{"", "", "", "a400"} << 320 << "a400";
        QTest::newRow("400 falls back downwards") << QStringList{"a160", "", "", ""} << 400 << "a160";
        QTest::newRow("160 takes 400 last") << QStringList{"", "", "", "a400"} << 160 << "a400";
        QTest::newRow("other class: 160 only") << all << 480 << "a160";
        QTest::newRow("other class without 160") << QStringList{"", "a240", "", ""} << 120 << "";
    }
    void highDpiFallback()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, dpiClass);
        QFETCH(QString, chosen);
        TestQuiz quiz;
        HighDPIBitmapSource source;
        source.setSource160dpi(entries[0]);
        source.setSource240dpi(entries[1]);
        source.setSource320dpi(entries[2]);
        source.setSource400dpi(entries[3]);
        QCOMPARE(source.entryFor(dpiClass).toString(), chosen);
    }

    void anEmptySlotCountsAsSetAndItsUrlFollowsItsPixels()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader *loader = &quiz.loader();
        HighDPIBitmapSource source;
        source.setDpiClass(240);
        source.setSource160dpi(QStringLiteral("assets/img/fallback.png"));
        source.setSource240dpi(QVariant::fromValue<QObject *>(loader->slot("iconGear240")));
        QCOMPARE(source.url(), loader->slot("iconGear240")->url());
        QSignalSpy urlChanged(&source, &HighDPIBitmapSource::urlChanged);
        QImage image(2, 2, QImage::Format_RGB32);
        loader->slot("iconGear240")->setImage(image);
        QCOMPARE(urlChanged.count(), 1);
        QCOMPARE(source.url(), loader->slot("iconGear240")->url());
    }
};

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
