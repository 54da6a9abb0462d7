#include "FixedAnswerServer.h"
#include "LayoutProbe.h"
#include "TestQuiz.h"

#include "AbstractMain.h"
#include "QmlShell.h"
#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/DisplayAd.h"
#include "component/DropDownList.h"
#include "component/Highscore.h"
#include "component/InputDialog.h"
#include "component/JokerMsg.h"
#include "component/OrvoInput.h"
#include "data/HighscoreEntry.h"
#include "data/HighscoreGroupRecord.h"
#include "data/ModelLocator.h"
#include "data/Question.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"
#include "util/QuestionCatalogueReader.h"
#include "views/AbstractView.h"
#include "views/EnterNameView.h"
#include "views/GameView.h"
#include "views/HighscoreView.h"
#include "views/ResetMsg.h"
#include "views/SettingsView.h"
#include "views/ViewRegistration.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace {

// The devices every screen is laid out for. The tablet comes last: the loader's tablet flag, once on,
// stays on for the run.
struct Profile {
    const char *name;
    QSize screen;
    int dpi;
    const char *device;
};
const Profile PROFILES[] = {
    {"phone", {360, 640}, 160, "phone"},
    {"small phone", {320, 480}, 160, "phone"},
    {"phone 320dpi", {720, 1280}, 320, "phone"},
    {"phone 420dpi", {1080, 1920}, 420, "phone"},
    {"tablet", {768, 1024}, 132, "tablet"},
};

// A tap target must be at least 7 mm on the device.
double minimumTapPixels(int dpi)
{
    // Millimetres to inches to pixels: 160 dpi gives about 44.1 px, 420 dpi about 115.7 px and the
    // 132 dpi tablet about 36.4 px.
    return 7.0 / 25.4 * dpi;
}

// Sizes that a screen's rule fixes, so they are not held to the tap-target minimum. A row matches a
// screen (empty: every screen) and the start of an item's description as the check prints it.
struct Exception {
    const char *screen;
    const char *item;
    const char *reason;
};
// At 160 dpi the minimum is 44.1 px, so a 43.2 px line misses it by less than a pixel. The row
// names no profile and therefore applies on all of them. The space ending the item text keeps the
// prefix from matching a longer type name.
const Exception SIZE_EXCEPTIONS[] = {
    {"HighscoreGroupSelectView", "HighscoreGroupLine ",
     "a group line is one tenth of the screen less header and footer high: 43.2 px on a 480 px screen"},
};

// Faults that a rule of the screen makes so, on every profile. A row matches a screen and the start of a
// fault as the check prints it.
struct AcceptedFault {
    const char *screen;
    const char *fault;
    const char *reason;
};
const AcceptedFault ACCEPTED_FAULTS[] = {
    {"EnterNameView list open", "QQuickText \"Die Rätselfreunde vom Stammtisch",
     "a row of the drop-down is one line and elides a title longer than the field; the group selection shows it whole"},
};

// Turns a compiled-in QML address into the file of the source tree, keeping what follows the first
// "/qml/": a path ending in /qml/views/HomeView.qml becomes views/HomeView.qml below QUIZ_QML_DIR.
// The path must contain that marker, since its absence is not reported here.
QUrl qmlFile(const QUrl &resource)
{
    const QString path = resource.path();
    const QString marker = QStringLiteral("/qml/");
    return QUrl::fromLocalFile(QStringLiteral(QUIZ_QML_DIR "/") + path.mid(path.indexOf(marker) + marker.size()));
}

using ScreenBuilder = std::function<QObject *(AbstractMain &)>;

// The groups of a player who plays in three and may enter the public ranking: four playable ones.
void setGroups(ModelLocator &model)
{
    QList<HighscoreGroupRecord> groups;
    for (const auto &[id, title, competition] : {std::tuple{11, "Sommer-Gewinnspiel", true}, std::tuple{12, "Familie Berger", false},
                                                 std::tuple{13, "Die Rätselfreunde vom Stammtisch am Marktplatz", false},
                                                 std::tuple{0, "Ewiger Highscore", false}}) {
        HighscoreGroupRecord group;
        group.id = id;
        group.title = QString::fromUtf8(title);
        group.isCompetition = competition;
        group.isPlayable = true;
        groups.append(group);
    }
    model.setHighscoreGroupsList(groups);
}

// Whether a shown text of exactly this content lies whole on the screen: in the window and cut by no
// clipping item.
bool showsWhole(QQuickItem *root, const QString &content)
{
    QList<QQuickItem *> items{root};
    for (qsizetype i = 0; i < items.size(); ++i)
        items.append(items.at(i)->childItems());
    for (QQuickItem *item : std::as_const(items)) {
        if (!item->inherits("QQuickText") || item->property("text").toString() != content || !item->isVisible())
            continue;
        QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QRectF seen = box.intersected(QRectF(QPointF(0, 0), item->window()->size()));
        for (const QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem())
            if (parent->clip())
                seen = seen.intersected(parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height())));
        if (seen == box)
            return true;
    }
    return false;
}

} // namespace

// Every screen and dialog at each device of the profiles, at rest and in its open states (the drop-down
// open, the name proposal, the wrong-answer panel in, the dialogs as their screens open them): no text
// cut or drawn over another, every control reachable, uncovered and large enough to tap.
class TestLayout : public QObject
{
    Q_OBJECT
private:
    FixedAnswerServer nameTaken{{{R"({"nameUnique":false})"}}};
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<AbstractMain> main;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<AbstractView> owner; // the screen the dialogs are opened over
    QString profileName;

    // Set to a mock time in initTestCase(); the tests then move it forward by hand instead of
    // waiting.
    Clock &clock() { return quiz->platform().clock(); }

    // Applies a profile to the shared quiz. Rows come grouped by profile, so the early return
    // skips the work for all but the first row of a group.
    void useProfile(const Profile &profile)
    {
        if (profileName == QLatin1String(profile.name))
            return;
        profileName = QLatin1String(profile.name);
        DeviceInfo &device = quiz->platform().device();
        device.setScreenResolution(profile.screen);
        device.setScreenDpi(profile.dpi);
        device.setStageSize(profile.screen);
        // The DPI class is read only after the new resolution, DPI and stage size are set; read
        // earlier, it could still be that of the previous profile.
        quiz->model().setRuntimeDPI(device.dpiClass());
        if (QLatin1String(profile.device) == QLatin1String("tablet"))
            quiz->loader().setTablet(true);
        quiz->model().detectDevice();
    }

    // A question screen of a new game.
    static GameView *openQuestion(AbstractMain &main)
    {
        ModelLocator &model = main.services().model();
        if (!model.dict())
            model.setDict(QuestionCatalogueReader::readConfigured(main.services().loader()).catalogue.release());
        model.resetGame();
        model.startQuestion();
        auto *game = main.navigator()->createDetachedAs<GameView>("GameView");
        game->viewShown();
        return game;
    }

    // The dialog that the screen owner, once shown, opens by action, as the app shows it.
    Popup *openedBy(AbstractView *screen, const std::function<void(AbstractView &)> &action)
    {
        owner.reset(screen);
        action(*screen);
        const QList<QObject *> open = main->navigator()->popups();
        return open.isEmpty() ? nullptr : qobject_cast<Popup *>(open.last());
    }

    QMap<QString, ScreenBuilder> screens()
    {
        QMap<QString, ScreenBuilder> all;
        const auto view = [](const QString &name, const QVariantMap &data = {}) {
            return [name, data](AbstractMain &main) -> QObject * {
                auto *built = main.navigator()->createDetachedAs<AbstractView>(name, data);
                built->viewShown();
                return built;
            };
        };
        all["HomeView"] = view("HomeView");
        all["AboutView"] = view("AboutView");
        all["ImpressumView"] = view("ImpressumView");
        all["ContactView"] = view("ContactView");
        all["SettingsView"] = view("SettingsView");
        all["HighscoreGroupSelectView"] = [](AbstractMain &main) -> QObject * {
            setGroups(main.services().model());
            auto *built = main.navigator()->createDetachedAs<AbstractView>("HighscoreGroupSelectView");
            built->viewShown();
            return built;
        };
        all["CreateGroupView"] = view("CreateGroupView");
        all["JoinGroupView"] = view("JoinGroupView", {{"code", "K7XP4Q"}});
        all["HighscoreView"] = [](AbstractMain &main) -> QObject * {
            auto *built = main.navigator()->createDetachedAs<HighscoreView>(
                "HighscoreView", {{"id", 7}, {"title", "Klasse 7b Humboldt-Gymnasium"}, {"code", "K7B2QX"}, {"isPlayable", true}});
            QList<HighscoreEntry> rows;
            const QStringList names{"Anna", "Maximilian-Alexander von Hohenstein", "Jörg", "Zoë"};
            for (int i = 0; i < 14; ++i)
                rows.append({i + 1, names.at(i % names.size()), QStringLiteral("%1.12.2026").arg(10 + i), 1240000 - 7350 * i, i == 2, 0});
            built->highscore()->displayHighscore(HighscoreEntry::toList(rows));
            return built;
        };
        // The name entry with four playable groups, the competition selected: its longest form.
        const auto enterName = [](AbstractMain &main) {
            main.services().model().setPoints(23870);
            setGroups(main.services().model());
            auto *built = main.navigator()->createDetachedAs<EnterNameView>("EnterNameView");
            built->viewShown();
            built->usernameField()->setText("Jörg Wagner");
            return built;
        };
        all["EnterNameView"] = [enterName](AbstractMain &main) -> QObject * { return enterName(main); };
        all["EnterNameView list open"] = [enterName](AbstractMain &main) -> QObject * {
            EnterNameView *built = enterName(main);
            built->dropDownList()->toggle();
            return built;
        };
        // The name taken: the message in red, the proposal in the field.
        all["EnterNameView proposal"] = [enterName](AbstractMain &main) -> QObject * {
            EnterNameView *built = enterName(main);
            main.services().model().setUid("a1b2c3");
            built->onOk();
            // Whether it came is checked with the screen's texts; the wait only gives it the time.
            if (!QTest::qWaitFor([built] { return built->messageColor() == QColor(0xFF0000); }, 10000))
                qWarning("EnterNameView proposal: the name check did not answer");
            return built;
        };
        const auto question = [](AbstractMain &main) { return openQuestion(main); };
        all["GameView"] = [question](AbstractMain &main) -> QObject * { return question(main); };
        all["GameView wrong"] = [question](AbstractMain &main) -> QObject * {
            GameView *game = question(main);
            game->onAnswer(game->question()->getAnswerA()->correct() ? 1 : 0);
            main.services().platform().clock().advance(2000);
            return game;
        };
        all["WonView"] = [](AbstractMain &main) -> QObject * {
            main.services().model().setPoints(1242650);
            main.services().model().setPointsAlreadyCalculated(true);
            auto *won = main.navigator()->createDetachedAs<AbstractView>("WonView");
            won->viewShown();
            return won;
        };
        return all;
    }

    QMap<QString, std::function<Popup *()>> dialogs()
    {
        QMap<QString, std::function<Popup *()>> all;
        const auto confirm = [](const QString &title, const QString &message, const QString &ok, const QString &cancel) {
            return [=]() -> Popup * {
                auto *msg = new ConfirmMsg;
                msg->setTitle(title);
                msg->setMessage(message);
                msg->setOkLabel(ok);
                msg->setCancelLabel(cancel);
                return msg;
            };
        };
        all["consent"] = confirm("Ihre Unterstützung",
                                 "Zur Verbesserung unseres Angebots möchten wir das Nutzerverhalten anonym aufzeichen. "
                                 "Sie können Ihre Einstellung jeder Zeit unter 'Einstellungen' widerrufen.",
                                 "erlauben", "verweigern");
        all["rating"] = confirm("App Bewerten",
                                "Wenn Sie diese App mögen, dann würden wir uns freuen wenn Sie eine Bewertung abgeben.",
                                "Jetzt bewerten", "Später erinnern");
        all["retry"] = confirm("Fehler", "Ihre Highscore konnten nicht eingetragen werden. Ist die Internetverbindung verfügbar?",
                               "Nochmal", "Abbrechen");
        all["alert"] = [] {
            auto *msg = new AlertMsg;
            msg->setTitle("Hinweis");
            msg->setMessage("Der Gruppencode wurde kopiert.");
            return static_cast<Popup *>(msg);
        };
        // Dialogs as their screens open them, with their own texts.
        all["cancel game"] = [this] { return openedBy(openQuestion(*main), [](AbstractView &game) { game.onBackButton(); }); };
        all["telephone joker"] = [this] {
            return openedBy(openQuestion(*main), [](AbstractView &game) { static_cast<GameView &>(game).onJokerTel(); });
        };
        all["leave group"] = [this] {
            auto *ranking = main->navigator()->createDetachedAs<HighscoreView>(
                "HighscoreView", {{"id", 7}, {"title", "Klasse 7b Humboldt-Gymnasium"}, {"code", "K7B2QX"}, {"isPlayable", true}});
            ranking->viewShown();
            return openedBy(ranking, [](AbstractView &view) { static_cast<HighscoreView &>(view).onOptOut(); });
        };
        all["input"] = [] {
            auto *msg = new InputDialog;
            msg->input()->setPlaceholder("Dein Name");
            msg->setTitle("Name");
            msg->setMessage("Unter welchem Namen soll dein Ergebnis erscheinen?");
            return static_cast<Popup *>(msg);
        };
        all["reset"] = [this] { return static_cast<Popup *>(new ResetMsg(static_cast<SettingsView *>(owner.get()))); };
        all["advertising"] = [this] {
            Platform &platform = quiz->platform();
            auto *ad = new DisplayAd(quiz->model(), quiz->loader(), platform.clock(), platform.urls(), {}, nullptr);
            ad->fadeIn();
            return static_cast<Popup *>(ad);
        };
        return all;
    }

    // Lays out one screen or dialog in a window of the profile's size and returns its faults, less the
    // accepted ones of its screen.
    void check(QQuickWindow &window, QQuickItem *item, const QString &screen, const Profile &profile)
    {
        clock().advance(3000); // past every fade of the screen
        QThreadPool::globalInstance()->waitForDone(); // images decoded off the UI thread
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto sizeFixed = [&screen](const QString &item) {
            for (const Exception &exception : SIZE_EXCEPTIONS)
                if ((!*exception.screen || screen == QLatin1String(exception.screen)) && item.startsWith(QLatin1String(exception.item)))
                    return true;
            return false;
        };
        QStringList faults = layoutFaults(item, &window, minimumTapPixels(profile.dpi), sizeFixed);
        for (const AcceptedFault &accepted : ACCEPTED_FAULTS)
            if (screen == QLatin1String(accepted.screen))
                faults.removeIf([&accepted](const QString &fault) { return fault.startsWith(QString::fromUtf8(accepted.fault)); });
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        quiz = std::make_unique<TestQuiz>();
        // The sample quiz as shipped: its colours, images, text pages and catalogue. Its services fail
        // at once, but for the score submission, which finds every name taken.
        quiz->installSampleQuiz();
        QFile properties(quiz->appDir() + QStringLiteral("/assets/properties.props"));
        QVERIFY(properties.open(QIODevice::ReadOnly));
        const QByteArray text = properties.readAll();
        properties.close();
        QVERIFY(text.contains("highscoreurl=http://127.0.0.1:1/highscore\n"));
        quiz->writeProperties(QByteArray(text).replace("highscoreurl=http://127.0.0.1:1/highscore\n",
                                                       "highscoreurl=" + nameTaken.base().toUtf8() + "/highscore\n"));
        quiz->restart();
        clock().setMockTime(TestQuiz::START_TIME);
        main = std::make_unique<AbstractMain>(quiz->services());
        registerViews(*main->navigator(), quiz->viewContext());
        quiz->model().setCheckForUpdateComplete(true); // a home screen after the start-up shows its menu
        engine = std::make_unique<QQmlEngine>();
        QmlShell::prepare(*engine, quiz->loader());
    }
    void cleanupTestCase()
    {
        owner.reset();
        engine.reset();
        main.reset();
        quiz.reset();
    }

    // One row per profile and name, the profiles in their order (the tablet last).
    static void profileRows(const char *column, const QStringList &names)
    {
        // Qt Test runs only slots without parameters, so this helper is not taken for a test
        // although it stands among them. The profile is passed as an index into PROFILES, and the
        // second column must bear the name the test fetches, "screen" or "dialog".
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>(column);
        for (int p = 0; p < int(std::size(PROFILES)); ++p)
            for (const QString &name : names)
                QTest::addRow("%s %s", qPrintable(name), PROFILES[p].name) << p << name;
    }

    void screensFitEveryDevice_data() { profileRows("screen", screens().keys()); }
    void screensFitEveryDevice()
    {
        QFETCH(int, profile);
        QFETCH(QString, screen);
        const Profile &device = PROFILES[profile];
        useProfile(device);
        std::unique_ptr<QObject> view(screens().value(screen)(*main));
        auto *abstractView = qobject_cast<AbstractView *>(view.get());
        abstractView->setState(QLatin1String(device.device));
        QQuickWindow window;
        window.resize(device.screen);
        window.show();
        const QString name = screen.section(QLatin1Char(' '), 0, 0);
        QQmlComponent component(engine.get(), qmlFile(main->navigator()->qmlSourceOf(name)));
        std::unique_ptr<QObject> built(component.createWithInitialProperties({{"view", QVariant::fromValue(view.get())}}));
        auto *item = qobject_cast<QQuickItem *>(built.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        check(window, item, screen, device);
        // The open list shows its last row whole, so that it can be chosen.
        if (screen == QLatin1String("EnterNameView list open"))
            QVERIFY(showsWhole(item, "Ewiger Highscore"));
        // The proposal is there: the name's first 9 characters and a number.
        if (screen == QLatin1String("EnterNameView proposal"))
            QVERIFY(QRegularExpression("^Jörg Wagn\\d+$").match(qobject_cast<EnterNameView *>(view.get())->usernameField()->text()).hasMatch());
        built.reset();
        quiz->model().setPointsAlreadyCalculated(false);
    }

    // The links of the text pages are drawn in the quiz's accent colour (accentColor1, 0xF2B705 in the
    // sample quiz), not in rich text's own blue.
    void textPagesDrawLinksInTheAccentColour_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("about") << "AboutView";
        QTest::newRow("imprint") << "ImpressumView";
    }
    // Renders a page on the first phone profile and looks at real pixels, since the colour of a
    // link inside rich text is not a property of an item that could be read.
    void textPagesDrawLinksInTheAccentColour()
    {
        QFETCH(QString, screen);
        useProfile(PROFILES[0]);
        std::unique_ptr<QObject> view(screens().value(screen)(*main));
        QQuickWindow window;
        window.resize(PROFILES[0].screen);
        window.show();
        QQmlComponent component(engine.get(), qmlFile(main->navigator()->qmlSourceOf(screen)));
        std::unique_ptr<QObject> built(component.createWithInitialProperties({{"view", QVariant::fromValue(view.get())}}));
        auto *item = qobject_cast<QQuickItem *>(built.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Finds the text item by class name, as its C++ type is not part of Qt's public interface,
        // and by a link in its text. If several match, the last one is used.
        QQuickItem *page = nullptr;
        for (QQuickItem *child : item->findChildren<QQuickItem *>())
            if (child->inherits("QQuickText") && child->property("text").toString().contains(QLatin1String("<a ")))
                page = child;
        QVERIFY(page);
        const QImage shot = window.grabWindow();
        // A text page can be longer than the window; clipping to the image keeps the pixel reads
        // below within its bounds.
        const QRect area = page->mapRectToScene(QRectF(0, 0, page->width(), page->height())).toRect().intersected(shot.rect());
        int accent = 0;
        int blue = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // Each channel may be off by up to 7, so red 235 to 249 passes for 0xF2 (242).
                // Smoothed glyph edges mix with the background and mostly fall outside this, which
                // is why a small total is enough below.
                if (qAbs(pixel.red() - 0xF2) < 8 && qAbs(pixel.green() - 0xB7) < 8 && qAbs(pixel.blue() - 0x05) < 8)
                    ++accent;
                // Matches a strong, nearly pure blue such as rich text's default link colour; a
                // single such pixel fails the test.
                if (pixel.blue() > 200 && pixel.red() < 60 && pixel.green() < 60)
                    ++blue;
            }
        }
        QVERIFY2(accent > 20, qPrintable(QString::number(accent)));
        QCOMPARE(blue, 0);
    }

    void dialogsFitEveryDevice_data() { profileRows("dialog", dialogs().keys()); }
    void dialogsFitEveryDevice()
    {
        QFETCH(int, profile);
        QFETCH(QString, dialog);
        const Profile &device = PROFILES[profile];
        useProfile(device);
        owner.reset(main->navigator()->createDetachedAs<AbstractView>("SettingsView"));
        std::unique_ptr<Popup> popup(dialogs().value(dialog)());
        QVERIFY(popup);
        popup->setParent(nullptr);
        if (!main->navigator()->popups().contains(popup.get()))
            popup->open(main->navigator(), true);
        QCOMPARE(popup->state(), QLatin1String(device.device));
        QQuickWindow window;
        window.resize(device.screen);
        window.show();
        // As the app's pop-up layer draws it: 85 % of the window wide, as high as it needs, centred.
        QQmlComponent component(engine.get(), qmlFile(popup->qmlSource()));
        std::unique_ptr<QObject> built(component.createWithInitialProperties({{"popup", QVariant::fromValue<QObject *>(popup.get())}}));
        auto *item = qobject_cast<QQuickItem *>(built.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(window.contentItem());
        // A full-screen one (the advertising overlay) covers the whole window.
        item->setWidth(popup->fullScreen() ? window.width() : window.width() * 0.85);
        item->setHeight(popup->fullScreen() ? window.height() : item->implicitHeight());
        item->setPosition({(window.width() - item->width()) / 2, (window.height() - item->height()) / 2});
        check(window, item, dialog, device);
        built.reset();
        popup.release()->close(); // a closed pop-up deletes itself
        owner.reset();
    }
};

// The windows and image grabs need a GUI application, which this macro creates.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
