/*
 * Tests the way of an image from a line of the property file to the screen. PropertyFileLoader
 * assigns a file to a named ImageSlot, the decoding runs in the global thread pool, and the result
 * comes back to the test's thread as a posted event, fills the slot and is announced by
 * imageUpdated. waitForImages is the point where the tests wait for all this, and a QSignalSpy
 * collects the announcements. The tests pin down which slot a name leads to, the order and number
 * of announcements and decodes, and what happens on reloading, on held loads and on unreadable
 * files. HighDPIBitmapSource, which picks an entry by density class, is tested here too.
 */
#include "TestQuiz.h"

#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"
#include "util/HighDPIBitmapSource.h"
#include "util/ImageDecoder.h"
#include "util/ImageSlot.h"
#include "util/ImageSlotProvider.h"
#include "util/PropertyFileLoader.h"
#include "util/TreeCopy.h"
#include "views/HomeView.h"
#include "views/ViewRegistration.h"

#include <QFileInfo>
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
        // The order matters: the workers post their results, so the events can be delivered only
        // after the pool is idle. The other way round, a result posted in between would stay
        // undelivered.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QList<MyDataEvent> events;
        // The spy is not cleared, so a second call returns the earlier events as well; tests that
        // load twice count the sum.
        for (const auto &arguments : spy)
            events.append(arguments.at(0).value<MyDataEvent>());
        return events;
    }
    // Keeps the order of the events, so that tests can compare it with the order of loading.
    static QStringList pathsOf(const QList<MyDataEvent> &events)
    {
        QStringList paths;
        for (const MyDataEvent &event : events)
            paths << event.data.toString();
        return paths;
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
        // Names without a tablet variant lead to the same slot on both kinds of device instead of
        // to none.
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
        // The file names no image at all; the slots exist nevertheless and getImage finds them.
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader *loader = &quiz.loader();
        loader->setTablet(tablet);
        ImageSlot *slot = loader->getImage(asked);
        // An unknown name gives a null pointer, shown here as an empty string so that one column
        // covers both cases.
        QCOMPARE(slot ? slot->objectName() : QString(), given);
    }

    // Thirteen families in four densities, phone and tablet (104), two single slots and four advertising ones.
    void theLoaderHasOneSlotPerImageName()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        // init is not called: the slots are there from construction on, before any file is read.
        PropertyFileLoader loader(quiz.platform(), false);
        const QStringList names = loader.slotNames();
        // 13 families × 4 densities × 2 layouts = 104, plus 2 single slots and 4 advertising
        // slots. A new image family changes this number by 8.
        QCOMPARE(names.size(), 110);
        for (const char *name : {"iconGear160", "iconOptOut240Tablet", "iconGenericShare320", "iconShare400Tablet", "iconFacebook160",
                                 "iconTwitter240", "iconArrow320Tablet", "iconTelephone400", "iconAlternative160Tablet",
                                 "iconFiftyFifty240", "advertiseCloseCrossImage320Tablet", "logoPng400", "claimPng160Tablet",
                                 "inGameBackgroundImage", "homeScreenBackgroundImage400", "advertiseImage160", "advertiseImage240",
                                 "advertiseImage320", "advertiseImage400"})
            QVERIFY2(names.contains(QString::fromLatin1(name)), name);
        // The single slots and the advertising slots have no tablet twin, which the total alone
        // would not show.
        QVERIFY(!names.contains("inGameBackgroundImageTablet"));
        QVERIFY(!names.contains("advertiseImage400Tablet"));
    }

    void loadsConfiguredImagesAndAnnouncesEachWithItsPath()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear.png", QSize(40, 40));
        quiz.writeImage("assets/img/logo.png", QSize(24, 10));
        // Begins with the first bytes of a PNG file, but no image follows, so reading succeeds and
        // decoding fails.
        quiz.writeFile("assets/img/broken.png", "\x89PNG but not really");
        // Five entries, of which two can be loaded: the others are a missing file, a broken one
        // and an empty value. None of these three may stop the rest or be announced.
        quiz.writeProperties("iconGear160=assets/img/gear.png\n"
                             "iconArrow160=assets/img/missing.png\n"
                             "iconShare160=assets/img/broken.png\n"
                             "logoPng240=assets/img/logo.png\n"
                             "claimPng240=\n");
        // Both warnings are expected and have to be registered before init; if one of them stays
        // out, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^images: cannot read .*missing.png"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^images: not a readable PNG or JPEG image: .*broken.png"));
        PropertyFileLoader loader(quiz.platform(), false);
        // Connected between construction and init, so that no announcement is missed.
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        loader.init();
        const QList<MyDataEvent> events = waitForImages(spy);
        QCOMPARE(events.size(), 2);
        QStringList paths;
        for (const MyDataEvent &event : events) {
            QCOMPARE(event.type, QStringLiteral("image_updated"));
            // Ordinary images carry no key; advertising images are told apart by theirs.
            QCOMPARE(event.key, QString());
            paths << event.data.toString();
        }
        // The order of the announcements has a test of its own,
        // imageUpdatedFollowsTheLoadingOrderOnceEach; here the set of paths counts.
        paths.sort();
        QCOMPARE(paths, (QStringList{"assets/img/gear.png", "assets/img/logo.png"}));
        QCOMPARE(loader.slot("iconGear160")->size(), QSize(40, 40));
        // A failed load leaves its slot in place but empty, so whoever holds the slot need not
        // handle a missing one.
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
        // The loads have already begun when the spy is made. Nothing is lost, because their
        // results arrive with the events that waitForImages delivers.
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        // The first load must be complete before the file is overwritten below; otherwise it might
        // already read the blue image.
        waitForImages(spy);
        QVERIFY(!slot->isEmpty());
        const QUrl firstUrl = slot->url();
        quiz.writeImage("assets/img/bg.png", QSize(8, 8), Qt::blue);
        loader->init();
        waitForImages(spy);
        QCOMPARE(slot->image().pixelColor(0, 0), QColor(Qt::blue));
        // Views may keep the pointer to a slot: reloading changes its pixels and does not replace
        // the object.
        QCOMPARE(loader->getImage("inGameBackgroundImage"), slot);
        // QML loads images by url, so new pixels need a new one to be shown.
        QVERIFY(slot->url() != firstUrl);
    }

    // Decodes finish in any order; a slot ends with the image of its newest load, and only that one is
    // announced. The first load here is a large image, so it finishes after the second, tiny one.
    void theNewestLoadIntoASlotWins()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/old.png", QSize(3000, 3000), Qt::red);
        quiz.writeImage("assets/img/new.png", QSize(4, 4), Qt::blue);
        // No image in the file, so the two loads below are the only ones and the count of events
        // is theirs.
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader *loader = &quiz.loader();
        // One slot takes both loads, and the second starts while the first may still be decoding.
        ImageSlot *slot = loader->slot("inGameBackgroundImage");
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        loader->loadImage("assets/img/old.png", slot);
        loader->loadImage("assets/img/new.png", slot);
        const QList<MyDataEvent> events = waitForImages(spy);
        // 4 × 4 is the size of the newer file. If the late result of the old one were let in, the
        // slot would have 3000 × 3000 pixels.
        QCOMPARE(slot->size(), QSize(4, 4));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].data.toString(), "assets/img/new.png");
    }

    // Covers one family of each kind: iconGear takes over the tablet artwork, iconShare does not.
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
        // The phone images must be in their slots first, so that the sizes below show what the
        // tablet step replaced.
        waitForImages(spy);
        loader->initTabletSpecificAssets(); // on a phone: nothing
        loader->setTablet(true);
        loader->initTabletSpecificAssets();
        waitForImages(spy);
        // Four announcements for the four entries of the file and one for gearTablet.png, loaded
        // once more into the phone slot. The call made as a phone added none.
        QCOMPARE(spy.count(), 5);
        QCOMPARE(loader->slot("iconGear240")->size(), QSize(15, 15));
        // Stays at the phone size although a tablet file is configured, as iconShare is not among
        // the families that are replaced.
        QCOMPARE(loader->slot("iconShare240")->size(), QSize(10, 10));
    }

    // The path is put together from the base path, the kind of device, the number of the image and
    // the density: base "assets/ad/", phone, image 2 and 240 give "assets/ad/phone-ad-2-240.jpg".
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
        // A new QImage has undefined pixels, so it is filled before it is saved.
        image.fill(Qt::green);
        QDir().mkpath(quiz.appDir() + "/assets/ad");
        QVERIFY(image.save(quiz.appDir() + "/" + file, "JPEG"));
        PropertyFileLoader *loader = &quiz.loader();
        // Set before getAdImage, which chooses between the phone and the tablet file name by it.
        loader->setTablet(tablet);
        QSignalSpy spy(loader, &PropertyFileLoader::imageUpdated);
        // Density first, then the number of the image. The caller picks the slot, and its density
        // need not match: the file for 240 goes into the slot for 400.
        loader->getAdImage(240, 2, loader->advertiseImage400);
        const QList<MyDataEvent> events = waitForImages(spy);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].data.toString(), file);
        // The key lets a listener tell an advertising image from the others, whose key is empty.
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
        // The order for 240 is its own entry, then 320, 160 and 400: the next larger image comes
        // before the smaller one, and 400 last. The next row shows the end of that order, where
        // 160 wins over 400.
        QTest::newRow("240 prefers 320 over 160") << QStringList{"a160", "", "a320", "a400"} << 240 << "a320";
        QTest::newRow("240 with only 160 and 400") << QStringList{"a160", "", "", "a400"} << 240 << "a160";
        // For 320 the smaller neighbour 240 goes before the larger 400, which is used when nothing
        // else is set.
        QTest::newRow("320 prefers 240") << QStringList{"a160", "a240", "", "a400"} << 320 << "a240";
        QTest::newRow("320 last resort 400") << QStringList{"", "", "", "a400"} << 320 << "a400";
        QTest::newRow("400 falls back downwards") << QStringList{"a160", "", "", ""} << 400 << "a160";
        QTest::newRow("160 takes 400 last") << QStringList{"", "", "", "a400"} << 160 << "a400";
        // 480 is not one of the four classes. Such a class gets the entry for 160 and not the
        // nearest one, although 400 is set.
        QTest::newRow("other class: 160 only") << all << 480 << "a160";
        // The entry for 240 is not considered, so the result is empty: a class outside the four
        // has no further fallback.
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
        // The class is passed in, so the choice is tested without setting the class of the source
        // itself.
        QCOMPARE(source.entryFor(dpiClass).toString(), chosen);
    }

    // A slot without pixels is still an entry. If it were skipped, the source would settle on the
    // fallback and miss the image that arrives later.
    void anEmptySlotCountsAsSetAndItsUrlFollowsItsPixels()
    {
        TestQuiz quiz;
        quiz.writeProperties("appName=Test\n");
        PropertyFileLoader *loader = &quiz.loader();
        HighDPIBitmapSource source;
        source.setDpiClass(240);
        source.setSource160dpi(QStringLiteral("assets/img/fallback.png"));
        // Entries may be paths or slots; a slot is handed over as a QObject pointer in the
        // variant.
        source.setSource240dpi(QVariant::fromValue<QObject *>(loader->slot("iconGear240")));
        QCOMPARE(source.url(), loader->slot("iconGear240")->url());
        QSignalSpy urlChanged(&source, &HighDPIBitmapSource::urlChanged);
        QImage image(2, 2, QImage::Format_RGB32);
        // Stands for an image that finishes loading later: the source must pass the change of the
        // slot's url on, exactly once.
        loader->slot("iconGear240")->setImage(image);
        QCOMPARE(urlChanged.count(), 1);
        QCOMPARE(source.url(), loader->slot("iconGear240")->url());
    }

    // Each completion is announced in the order the loads were asked, whatever the decoding takes: the
    // first file here is by far the largest.
    void imageUpdatedFollowsTheLoadingOrderOnceEach()
    {
        TestQuiz quiz;
        // In the order of loading, which the loader sets by itself: the lines of the property file
        // below are shuffled. claim.png, for example, is in the first line and is announced last.
        const QStringList files{"gear", "arrow", "cross", "gearTablet", "inGame", "crossTablet", "home", "logo", "logoTablet", "claim"};
        // gear.png is loaded first and takes longest to decode, so announcing by completion would
        // move it towards the end and fail the comparison.
        for (const QString &name : files)
            quiz.writeImage("assets/img/" + name + ".png", name == "gear" ? QSize(2500, 2500) : QSize(3, 3));
        // The lines of the file in another order than the loading order.
        quiz.writeProperties("claimPng240=assets/img/claim.png\n"
                             "logoPng160Tablet=assets/img/logoTablet.png\n"
                             "logoPng320=assets/img/logo.png\n"
                             "homeScreenBackgroundImage400=assets/img/home.png\n"
                             "advertiseCloseCrossImage240Tablet=assets/img/crossTablet.png\n"
                             "inGameBackgroundImage=assets/img/inGame.png\n"
                             "iconGear160Tablet=assets/img/gearTablet.png\n"
                             "advertiseCloseCrossImage160=assets/img/cross.png\n"
                             "iconArrow400=assets/img/arrow.png\n"
                             "iconGear160=assets/img/gear.png\n");
        PropertyFileLoader loader(quiz.platform(), false);
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        loader.init();
        // Compared as a list, so a wrong order, a missing announcement and a doubled one all fail.
        QStringList expected;
        for (const QString &name : files)
            expected << "assets/img/" + name + ".png";
        QCOMPARE(pathsOf(waitForImages(spy)), expected);
    }

    // The app holds the loads until its window shows the start-up image: nothing is read, decoded or
    // announced before; released, they run in their order, and a slot loaded twice meanwhile is loaded
    // once, with its newer file.
    void heldLoadsWaitForTheReleaseAndTheNewestPerSlotRuns()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear.png", QSize(5, 5), Qt::red);
        quiz.writeImage("assets/img/newGear.png", QSize(6, 6), Qt::blue);
        quiz.writeImage("assets/img/bg.png", QSize(7, 7));
        quiz.writeProperties("iconGear160=assets/img/gear.png\ninGameBackgroundImage=assets/img/bg.png\n");
        // Comes before the first use of quiz.loader(), so that the loads from the property file
        // are already held.
        quiz.services().holdImages();
        PropertyFileLoader &loader = quiz.loader();
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        // The slot has gear.png waiting from the property file; this load takes its place.
        loader.loadImage("assets/img/newGear.png", loader.slot("iconGear160"));
        // Even with the pool idle and all events delivered nothing may have happened, which tells
        // held loads from slow ones.
        QVERIFY(waitForImages(spy).isEmpty());
        QVERIFY(loader.imageDecoder().decodedPaths().isEmpty());
        QVERIFY(loader.slot("iconGear160")->isEmpty());
        loader.releaseImages();
        // bg.png comes first: the replaced load does not keep its old place in the queue, and the
        // newer one is added at the end.
        QCOMPARE(pathsOf(waitForImages(spy)), (QStringList{"assets/img/bg.png", "assets/img/newGear.png"}));
        QCOMPARE(loader.slot("iconGear160")->image().pixelColor(0, 0), QColor(Qt::blue));
        // Two decodes for three requested loads: gear.png was dropped before it cost anything.
        QCOMPARE(loader.imageDecoder().decodedPaths().size(), 2);
    }

    // A whole start on the sample quiz, as the app runs it: the loads of the first initialisation wait
    // for the start-up image, the home screen's start-up initialises the loader again. Each file is
    // decoded at most once, and only the files of the slots this device shows: its density class and
    // its layout's variant, and the two backgrounds.
    void aStartDecodesEachShownFileOnceAndNoOther_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("shownFile"); // the decoded files' names, besides the backgrounds
        QTest::addColumn<int>("decodes");
        // The pattern is anchored at both ends, so a tablet file such as "…160Tablet.png" does not
        // match in a phone row. The 15 decodes are one file for each of the thirteen families and
        // the two backgrounds.
        QTest::newRow("phone 160") << QSize(360, 640) << 160 << "^[A-Za-z]+160\\.png$" << 15;
        QTest::newRow("phone 320") << QSize(720, 1280) << 320 << "^[A-Za-z]+320\\.png$" << 15;
        // 420 dpi has no artwork of its own and is shown with the files for 400.
        QTest::newRow("phone 420") << QSize(1080, 1920) << 420 << "^[A-Za-z]+400\\.png$" << 15;
        // 132 dpi falls into the class 160, and the screen of 768 × 1024 at this density makes the
        // device a tablet.
        QTest::newRow("tablet 132") << QSize(768, 1024) << 132 << "^[A-Za-z]+160Tablet\\.png$" << 15;
    }
    void aStartDecodesEachShownFileOnceAndNoOther()
    {
        QFETCH(QSize, screen);
        QFETCH(int, dpi);
        QFETCH(QString, shownFile);
        QFETCH(int, decodes);
        TestQuiz quiz;
        quiz.installSampleQuiz();
        // Resolution and density go in before detectDevice reads them, and the hold is set before
        // the loader is first used. In another order the loads would start at once or for the
        // wrong device.
        quiz.platform().device().setScreenResolution(screen);
        quiz.platform().device().setScreenDpi(dpi);
        quiz.services().holdImages();
        quiz.model().detectDevice();
        PropertyFileLoader &loader = quiz.loader();
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        // The first initialisation has queued its loads but neither announced nor decoded
        // anything.
        QVERIFY(waitForImages(spy).isEmpty());
        QVERIFY(loader.imageDecoder().decodedPaths().isEmpty());

        // Released just before the home screen starts, so its second initialisation meets loads
        // that are still under way; that is where a file could be decoded twice.
        loader.releaseImages();
        ViewNavigator navigator;
        registerViews(navigator, quiz.viewContext());
        navigator.pushView(QStringLiteral("HomeView"));
        auto *home = qobject_cast<HomeView *>(navigator.activeView());
        QVERIFY(home);
        home->creationComplete();
        // The second initialisation belongs to the start-up, so the images are counted after the
        // menu has appeared.
        QTRY_VERIFY(home->innerContentVisible());
        waitForImages(spy);

        const QStringList decoded = loader.imageDecoder().decodedPaths();
        QStringList names;
        for (const QString &path : decoded)
            names << QFileInfo(path).fileName();
        // A file decoded twice would appear twice in the list but once in the set.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        const QRegularExpression shown(shownFile);
        for (const QString &name : std::as_const(names))
            QVERIFY2(shown.match(name).hasMatch() || name == "inGameBackground.jpg" || name == "homeScreenBackground400.jpg", qPrintable(name));
        // The pattern rules out files that are not shown; the number rules out that one which is
        // shown was left undecoded.
        QCOMPARE(names.size(), decodes);
    }

    // A slot this device does not show keeps its file's bytes: its size is known from the header, and
    // its first read, also through the QML image provider, gives the file's pixels with one decode.
    void aSlotNotShownHereDecodesAtItsFirstRead()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear160.png", QSize(10, 10), Qt::red);
        quiz.writeImage("assets/img/gear240.png", QSize(15, 15), Qt::green);
        quiz.writeImage("assets/img/gearTablet.png", QSize(12, 12), Qt::blue);
        quiz.writeProperties("iconGear160=assets/img/gear160.png\niconGear240=assets/img/gear240.png\n"
                             "iconGear160Tablet=assets/img/gearTablet.png\n");
        PropertyFileLoader &loader = quiz.loader();
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        // All three loads are announced although a single file has been decoded: an announcement
        // says that the slot has its image, not that the pixels are ready.
        QCOMPARE(waitForImages(spy).size(), 3);
        const QStringList decodedAtStart = loader.imageDecoder().decodedPaths();
        QCOMPARE(decodedAtStart.size(), 1);
        // The test device is a phone of the class 160, so its one visible gear image is decoded at
        // once.
        QVERIFY(decodedAtStart[0].endsWith("assets/img/gear160.png"));

        ImageSlot *other = loader.slot("iconGear240");
        // Holding bytes counts as holding an image: the slot is not empty and knows its size, and
        // neither question starts the decoding.
        QVERIFY(other->holdsUndecodedBytes());
        QVERIFY(!other->isEmpty());
        QCOMPARE(other->size(), QSize(15, 15));
        const QUrl url = other->url();
        ImageSlotProvider provider([&loader](const QString &name) { return loader.slot(name); });
        QSize size;
        // QML hands a provider the url without scheme, host and leading slash, but with its query;
        // this builds the same id. The invalid QSize asks for the original size.
        const QImage served = provider.requestImage(url.path().mid(1) + "?" + url.query(), &size, QSize());
        QCOMPARE(size, QSize(15, 15));
        QCOMPARE(served.pixelColor(7, 7), QColor(Qt::green));
        // Decoding on demand must not change the url, or QML would load the same picture again.
        QCOMPARE(other->url(), url);
        QCOMPARE(loader.slot("iconGear160Tablet")->image().pixelColor(0, 0), QColor(Qt::blue));
        // The pixels are kept after the first read through the provider, so this second read adds
        // no decode.
        QCOMPARE(loader.slot("iconGear240")->image().size(), QSize(15, 15));
        // gear160.png at the start, gear240.png through the provider and gearTablet.png by reading
        // the slot: three files, one decode for each.
        QCOMPARE(loader.imageDecoder().decodedPaths().size(), 3);
    }

    // Loading an unchanged file again, also from another path (the storage copy of the content), reuses
    // its pixels: no decode, no new url; the load is announced all the same.
    void anUnchangedFileLoadedAgainReusesItsPixels()
    {
        TestQuiz quiz;
        quiz.writeImage("assets/img/gear.png", QSize(9, 9), Qt::red);
        quiz.writeImage("assets/img/bg.png", QSize(8, 8), Qt::red);
        quiz.writeProperties("iconGear160=assets/img/gear.png\ninGameBackgroundImage=assets/img/bg.png\n");
        PropertyFileLoader &loader = quiz.loader();
        QSignalSpy spy(&loader, &PropertyFileLoader::imageUpdated);
        QCOMPARE(waitForImages(spy).size(), 2);
        QCOMPARE(loader.imageDecoder().decodedPaths().size(), 2);
        const QUrl gearUrl = loader.slot("iconGear160")->url();

        // Copied while both files are still red, so the storage copy has the same bytes as the
        // images already loaded.
        QVERIFY(TreeCopy::copyAssets(quiz.appDir(), quiz.storageDir()));
        quiz.writeImage("assets/img/bg.png", QSize(8, 8), Qt::blue); // the application copy, not read any more
        // Reads everything again, this time from the storage directory, as the next line confirms.
        loader.init();
        QVERIFY(loader.useStorageDir());
        // Two announcements from the first start and two from this one, since the spy keeps
        // counting.
        QCOMPARE(waitForImages(spy).size(), 4);
        // Still the two decodes of the first start: the same bytes are recognised under another
        // path.
        QCOMPARE(loader.imageDecoder().decodedPaths().size(), 2);
        QCOMPARE(loader.slot("iconGear160")->url(), gearUrl);
        // Blue here would mean that the application copy had been read after the switch to the
        // storage directory.
        QCOMPARE(loader.slot("inGameBackgroundImage")->image().pixelColor(0, 0), QColor(Qt::red));
    }
};

// QImage and the thread pool work without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
