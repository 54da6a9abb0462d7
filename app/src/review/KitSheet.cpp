/*
 * Draws skin states, graphics, dialogs and screens into PNG files, one for each piece, state and
 * layout. The lists at the top hold plain data for skins and graphics, and functions that build an
 * object for dialogs, drop-downs and screens. fileNames() and render() walk these lists in the
 * same order and name files through fileName(), so the names listed match the files written. For
 * each entry render() makes the C++ object if one is needed, Sheet::create() loads its QML, and
 * Sheet::save() grabs it from one shared window. The screen builders work on the model, clock and
 * navigator of main, so what one sets is seen by the next.
 */
#include "KitSheet.h"

#include "AbstractMain.h"
#include "AppServices.h"
#include "QmlShell.h"
#include "component/AlertMsg.h"
#include "component/DisplayAd.h"
#include "component/Highscore.h"
#include "component/ConfirmMsg.h"
#include "component/DropDownList.h"
#include "component/InputDialog.h"
#include "component/JokerMsg.h"
#include "component/OrvoInput.h"
#include "component/SocialSharing.h"
#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "util/PropertyFileLoader.h"
#include "views/AbstractView.h"
#include "views/ResetMsg.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/QuestionCatalogueReader.h"
#include "platform/ClockFade.h"
#include "views/EnterNameView.h"
#include "views/GameView.h"
#include "views/HighscoreView.h"
#include "views/HighscoreGroupSelectView.h"
#include "views/SettingsView.h"
#include "views/WonView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace {

// Each entry serves as the QML state written to a piece and as the last part of its file name. The
// order here is the order in which render() draws.
const QStringList LAYOUTS{QStringLiteral("phone"), QStringLiteral("tablet")};

// One piece of the kit: its QML file, and per state the properties it is drawn with. A piece without
// states has one entry with an empty name.
struct Piece {
    // Goes into the file name only; the QML file is found through qml.
    QString name;
    QString qml; // under qrc:/Quiz/qml/
    // State name and initial properties. The list needs at least one entry: a piece with an empty
    // list would be neither drawn nor named.
    QList<std::pair<QString, QVariantMap>> states;
    // Fraction of the sheet's width the piece takes; 0: its own width.
    double widthFraction = 0;
    // For pieces with a fixed shape (graphics): height as a multiple of width; 0: its own height.
    double aspect = 0;
};

// more is taken by value, so the caller's map stays as it is. A "text" already in more is
// replaced: label("OK", {{"down", true}}) gives down = true and text = "OK".
QVariantMap label(const QString &text, QVariantMap more = {})
{
    more.insert(QStringLiteral("text"), text);
    return more;
}

// The text is the same in all three states, so the pictures differ only by the property that makes
// the state.
QList<std::pair<QString, QVariantMap>> buttonStates(const QString &text)
{
    return {{QStringLiteral("up"), label(text)},
            {QStringLiteral("down"), label(text, {{QStringLiteral("down"), true}})},
            {QStringLiteral("disabled"), label(text, {{QStringLiteral("enabled"), false}})}};
}

// Builds the list anew on each call. Both fileNames() and render() take it from here, so an entry
// added here is drawn and named without further changes.
QList<Piece> skinPieces()
{
    QList<Piece> pieces;
    // The first string is both the piece's name and the base name of its file under skins/; the
    // second is the sample text shown on it.
    const QList<std::pair<QString, QString>> gradientButtons{
        {QStringLiteral("BigButtonSkin"), QStringLiteral("Neues Spiel")},
        {QStringLiteral("HintNextButtonSkin"), QStringLiteral("weiter")},
        {QStringLiteral("HighscoreButtonSkin"), QStringLiteral("Highscore")},
        {QStringLiteral("HintButtonSkin"), QStringLiteral("Hinweis: Die Hauptstadt liegt an der Spree und hat rund 3,7 Millionen Einwohner.")},
        {QStringLiteral("JokerButtonSkin"), QStringLiteral("50:50")},
        {QStringLiteral("NewGameButtonSkin"), QStringLiteral("nochmal spielen")},
        {QStringLiteral("YellowButtonSkin"), QStringLiteral("Abbrechen")},
        {QStringLiteral("DefaultButtonSkin"), QStringLiteral("OK")},
    };
    // The joker button gets fraction 0 and so keeps its own width. The others take 0.8 of the
    // canvas: 288 of 360 on the phone, 614.4 of 768 on the tablet.
    for (const auto &[name, text] : gradientButtons)
        pieces.append({name, QStringLiteral("skins/%1.qml").arg(name), buttonStates(text), name == QLatin1String("JokerButtonSkin") ? 0 : 0.8});
    // Links have an "over" state as well, so they can't use buttonStates(). Their fractions are
    // left at the default 0, which keeps them at their own size.
    for (const QString &name : {QStringLiteral("FrontLinkButton"), QStringLiteral("LinkButton")}) {
        const QString text = QStringLiteral("www.beispiel.de");
        pieces.append({name, QStringLiteral("skins/%1.qml").arg(name),
                       {{QStringLiteral("up"), label(text)},
                        {QStringLiteral("over"), label(text, {{QStringLiteral("over"), true}})},
                        {QStringLiteral("down"), label(text, {{QStringLiteral("down"), true}})},
                        {QStringLiteral("disabled"), label(text, {{QStringLiteral("enabled"), false}})}}});
    }
    pieces.append({QStringLiteral("MyToggleSwitchSkin"), QStringLiteral("skins/MyToggleSwitchSkin.qml"),
                   {{QStringLiteral("on"), {{QStringLiteral("checked"), true}}}, {QStringLiteral("off"), {{QStringLiteral("checked"), false}}}}});
    // The height is given as an initial property because the aspect of this piece stays 0, and
    // save() then sets no height.
    const QVariantMap window{{QStringLiteral("title"), QStringLiteral("Fenstertitel")}, {QStringLiteral("height"), 140}};
    // The two variants start as copies of window and add one property each, so title and height
    // stay equal in all three pictures.
    QVariantMap inactive = window;
    inactive.insert(QStringLiteral("active"), false);
    QVariantMap disabled = window;
    disabled.insert(QStringLiteral("enabled"), false);
    pieces.append({QStringLiteral("MyTitleWindowSkin"), QStringLiteral("skins/MyTitleWindowSkin.qml"),
                   {{QStringLiteral("active"), window}, {QStringLiteral("inactive"), inactive}, {QStringLiteral("disabled"), disabled}}, 0.85});
    // The empty state name leaves the middle part out of the file name: "RangeSkin-phone".
    pieces.append({QStringLiteral("RangeSkin"), QStringLiteral("skins/RangeSkin.qml"),
                   {{QString(), {{QStringLiteral("value"), 40}}}}, 0.8});
    pieces.append({QStringLiteral("MyLabel"), QStringLiteral("skins/MyLabel.qml"),
                   {{QString(), label(QStringLiteral("Ein Text, der über mehrere Zeilen umbricht, wenn er länger ist als die Breite."),
                                      {{QStringLiteral("color"), QStringLiteral("white")}})}}, 0.8});
    // On the phone the piece is 288 wide and 288 * 43 / 146, about 84.8, high. The ".0" matters:
    // 43 / 146 in whole numbers is 0, which save() reads as "take your own height".
    pieces.append({QStringLiteral("ButtonBorderSkin160"), QStringLiteral("skins/ButtonBorderSkin160.qml"), {{QString(), {}}}, 0.8, 43.0 / 146});
    return pieces;
}

// The aspect is written as height / width of the drawing. The first logo on the phone is 0.6 * 360
// = 216 wide and 216 * 22.8896 / 55.5576, about 89, high.
QList<Piece> graphicPieces()
{
    return {{QStringLiteral("ArvelLogo"), QStringLiteral("graphics/ArvelLogo.qml"), {{QString(), {}}}, 0.6, 22.8896 / 55.5576},
            {QStringLiteral("SundraLogo"), QStringLiteral("graphics/SundraLogo.qml"), {{QString(), {}}}, 0.8, 130.0 / 320},
            {QStringLiteral("HintergrundArvel"), QStringLiteral("graphics/HintergrundArvel.qml"), {{QString(), {}}}, 0.5, 181.728 / 105.696},
            {QStringLiteral("HintergrundSundra"), QStringLiteral("graphics/HintergrundSundra.qml"), {{QString(), {}}}, 0.5, 181.728 / 105.696}};
}

// A dialog of each kind with sample texts; the caller owns it.
using DialogFactory = std::function<Popup *(SettingsView *)>;
// Only the factories are listed here; no dialog exists until one is called. That lets fileNames()
// read the names without creating any. Only ResetMsg uses the SettingsView passed in, the others
// ignore it.
QList<std::pair<QString, DialogFactory>> dialogs()
{
    // Takes and returns the common base, so one helper fills every message class used here. The
    // factories capture it by copy and so stay usable after dialogs() has returned.
    auto texts = [](AbstractMsg *msg, const QString &title, const QString &message) {
        msg->setTitle(title);
        msg->setMessage(message);
        return msg;
    };
    return {
        {QStringLiteral("AlertMsg"), [=](SettingsView *) { return texts(new AlertMsg, QStringLiteral("Hinweis"), QStringLiteral("Der Gruppencode wurde kopiert.")); }},
        {QStringLiteral("AlertMsg-notice"), [=](SettingsView *) {
             // The same class as the entry before, with its button hidden. The state is part of
             // the name here, because dialogs are saved with an empty state.
             auto *msg = new AlertMsg;
             msg->setButtonVisible(false);
             return texts(msg, QStringLiteral("Kopiert"), QStringLiteral("Der Code liegt in der Zwischenablage."));
         }},
        {QStringLiteral("ConfirmMsg"), [=](SettingsView *) { return texts(new ConfirmMsg, QStringLiteral("Spiel abbrechen"), QStringLiteral("Willst du das laufende Spiel wirklich abbrechen?")); }},
        {QStringLiteral("JokerMsg"), [=](SettingsView *) { return texts(new JokerMsg, QStringLiteral("Telefonjoker"), QStringLiteral("Deine Lehrerin weiß, dass Antwort B richtig ist.")); }},
        {QStringLiteral("InputDialog"), [=](SettingsView *) {
             // Kept under its own type, because input() is called on it before texts() turns it
             // into the base pointer.
             auto *msg = new InputDialog;
             msg->input()->setPlaceholder(QStringLiteral("Dein Name"));
             return texts(msg, QStringLiteral("Name"), QStringLiteral("Unter welchem Namen soll dein Ergebnis erscheinen?"));
         }},
        {QStringLiteral("ResetMsg"), [](SettingsView *owner) { return new ResetMsg(owner); }},
    };
}

// The drop-down list in its states, with the groups a player may see; the caller owns the list.
using DropDownFactory = std::function<DropDownList *(const ModelConfig &)>;
// Each factory makes a fresh list, so opening or disabling one state doesn't carry over to the
// next.
QList<std::pair<QString, DropDownFactory>> dropDownStates()
{
    // selected counts from 0: of the six items, 1 is the second and 5 the last, which gives the
    // "open-at-end" picture a selection at the bottom of the list.
    const auto groups = [](const ModelConfig &config, int selected, bool open) {
        auto *list = new DropDownList(config);
        list->setItems({QStringLiteral("Gewinnspiel Sommer"), QStringLiteral("Die Äffchen & Co"), QStringLiteral("Kollegium"),
                        QStringLiteral("Lesekreis"), QStringLiteral("Familie Berg"), QStringLiteral("Ewiger Highscore")});
        list->setSelectedIndex(selected);
        // Relies on a new list being closed, so that a single toggle() opens it. Items and
        // selection are set before that.
        if (open)
            list->toggle();
        return list;
    };
    return {
        {QStringLiteral("closed"), [=](const ModelConfig &config) { return groups(config, 1, false); }},
        {QStringLiteral("open"), [=](const ModelConfig &config) { return groups(config, 1, true); }},
        {QStringLiteral("open-at-end"), [=](const ModelConfig &config) { return groups(config, 5, true); }},
        {QStringLiteral("disabled"), [=](const ModelConfig &config) {
             DropDownList *list = groups(config, 0, false);
             list->setEnabled(false);
             return list;
         }},
    };
}

// fileName("ConfirmMsg", "", "phone") gives "ConfirmMsg-phone", fileName("GameView", "wrong",
// "tablet") gives "GameView-wrong-tablet". Names must be unique per layout, otherwise a later
// piece overwrites the file of an earlier one.
QString fileName(const QString &piece, const QString &state, const QString &layout)
{
    return state.isEmpty() ? QStringLiteral("%1-%2").arg(piece, layout) : QStringLiteral("%1-%2-%3").arg(piece, state, layout);
}

// Draws one item on a plain sheet and saves it; false when the file could not be written.
class Sheet
{
public:
    // The engine is kept by reference and must outlive the sheet. The folder must exist before the
    // first save(), and show() must be called before it as well; the constructor does neither.
    Sheet(QQmlEngine &engine, const QString &dir)
        : m_engine(engine)
        , m_dir(dir)
    {
        // Seen in the margin around a piece and through its transparent parts.
        m_window.setColor(QColor(QStringLiteral("#5A6270")));
    }
    // A texture whose image has gone (with its piece, or from the image cache) is freed by the window's
    // next frame; so the cache is emptied and two more frames are drawn before the window goes.
    ~Sheet()
    {
        settle();
        m_window.releaseResources();
        for (int frame = 0; frame < 2; ++frame) {
            settle();
            // grabWindow() draws a frame at once, without waiting for the event loop. The image
            // itself is thrown away; only the drawing counts here.
            m_window.grabWindow();
        }
    }

    // Full screens and the ad get this whole size, other pieces a fraction of its width. Any
    // layout other than the tablet gets the phone size.
    static QSizeF canvasFor(const QString &layout)
    {
        return layout == ModelLocator::TABLET ? QSizeF(768, 1024) : QSizeF(360, 640);
    }

    // The item from qml (relative to qrc:/Quiz/qml/) with initial properties in the given layout state,
    // or null (logged).
    std::unique_ptr<QQuickItem> create(const QString &qml, const QVariantMap &properties, const QString &layout)
    {
        // A qrc address is loaded at once, not in the background, so the component can be used on
        // the next line.
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Quiz/qml/") + qml));
        // The properties are set before creation completes, so bindings that read "view" or
        // "popup" find the object from the start.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        // Covers two cases: creation failed and object is null, or the root isn't a visual item.
        // In the second case object still owns the root and deletes it on return.
        if (!item) {
            qWarning().noquote() << "kit sheet:" << qml << component.errorString();
            return nullptr;
        }
        // Ownership is given up only after the cast has succeeded; the pointer returned below
        // takes it over.
        object.release();
        // Written after creation, so that it replaces the piece's own binding to the device class.
        QQmlProperty::write(item, QStringLiteral("state"), layout);
        return std::unique_ptr<QQuickItem>(item);
    }

    // box: the size the piece is given; 0 in a direction lets the piece take its own size.
    bool save(QQuickItem *item, const QString &name, QSizeF box)
    {
        // A null item was already logged by create(), so it only counts as a failure here. Callers
        // can pass the result of create() on unchecked.
        if (!item)
            return false;
        // A dialog's parent gives it the width of the pop-up layer.
        auto *holder = new QQuickItem(m_window.contentItem());
        // The holder carries the offset from the window's edge, so the piece's own position isn't
        // touched.
        holder->setPosition({MARGIN, MARGIN});
        // With no width given, the holder takes the piece's implicit width, so a piece bound to
        // its parent's width doesn't end up with 0.
        holder->setWidth(box.width() > 0 ? box.width() : item->implicitWidth());
        // This sets the visual parent only. The caller's unique_ptr still owns the item.
        item->setParentItem(holder);
        if (box.width() > 0)
            item->setWidth(box.width());
        // Setting the height replaces the piece's own one, so it is done only for a real value;
        // dialogs, for example, come with 0 and grow with their text.
        if (box.height() > 0)
            item->setHeight(box.height());
        // The first wait brings the piece to its final size, which is needed to size the window.
        // The second, after the resize, lets the window and the piece take in the new size before
        // the picture is grabbed.
        settle();
        // At least 1 each way, so an empty piece still gives a valid window. A piece of 288 by
        // 84.8 gets a window of 320 by 117, as toSize() rounds 116.8 up.
        const QSizeF size(std::max(item->width(), 1.0), std::max(item->height(), 1.0));
        m_window.resize(QSizeF(size.width() + 2 * MARGIN, size.height() + 2 * MARGIN).toSize());
        settle();
        const QImage image = m_window.grabWindow();
        // The piece leaves the scene before its holder is deleted, so the next picture shows
        // nothing of it and the caller can delete it when it likes.
        item->setParentItem(nullptr);
        delete holder;
        const QString path = QDir(m_dir).filePath(name + QStringLiteral(".png"));
        // A failed grab and a failed write end in the same message. The format follows from the
        // ".png" ending of the path.
        if (image.isNull() || !image.save(path)) {
            qWarning().noquote() << "kit sheet: could not write" << path;
            return false;
        }
        qInfo().noquote() << "kit sheet:" << name;
        return true;
    }

    void show() { m_window.show(); }

private:
    // Counted once for the offset and twice for the window's size: a screen of 360 by 640 is drawn
    // in a window of 392 by 672.
    static constexpr double MARGIN = 16;

    // Lets bindings, layouts and image decoding finish.
    void settle()
    {
        // A finished pool task may post an event, and handling that event may start new work, so
        // one pass isn't enough. The fixed number of rounds keeps a running animation, which posts
        // events without end, from holding it up forever.
        for (int round = 0; round < 5; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    QQmlEngine &m_engine;
    QString m_dir;
    // One window serves all pieces in turn; save() resizes it for each.
    QQuickWindow m_window;
};

// The game screens at the moments a player sees them, each built from the sample quiz's catalogue in
// mock time: a question just opened, the same after a wrong answer, and the end screen of a won game.
struct GameScreen {
    // Must be the name the builder passes to the navigator, because render() looks up the QML file
    // with it.
    QString name;
    // Only a part of the file name, not the QML state; that one is always the layout.
    QString state;
    // The caller owns the view returned. A builder may change the model and the clock of main, and
    // runs once per layout.
    std::function<AbstractView *(AbstractMain &)> build;
};

QList<GameScreen> gameScreens()
{
    // Shared by the first two screens. Each call resets the game, so the "wrong" picture starts
    // from a newly opened question and not from what the one before left behind.
    const auto openQuestion = [](AbstractMain &main) {
        ModelLocator *model = &main.services().model();
        PropertyFileLoader *loader = &main.services().loader();
        // The catalogue is read only when the model has none. release() hands the pointer over to
        // the model, and later calls use the same one.
        if (!model->dict())
            model->setDict(QuestionCatalogueReader::readConfigured(*loader).catalogue.release());
        // Mock time begins at the present moment, once. Later calls keep the clock as it is, so
        // time only moves through advance() and pictures don't depend on how fast the machine is.
        if (!main.services().platform().clock().isMock())
            main.services().platform().clock().setMockTime(main.services().platform().clock().now());
        // Game and question must be in the model before the view is created, as the view is shown
        // right after.
        model->resetGame();
        model->startQuestion();
        auto *game = main.navigator()->createDetachedAs<GameView>(QStringLiteral("GameView"));
        game->viewShown();
        main.services().platform().clock().advance(0);
        return game;
    };
    return {
        {QStringLiteral("GameView"), QString(), openQuestion},
        {QStringLiteral("GameView"), QStringLiteral("wrong"),
         [openQuestion](AbstractMain &main) {
             auto *game = static_cast<GameView *>(openQuestion(main));
             const Question *question = game->question();
             // Picks a wrong answer whatever the question is: if A is correct it takes index 1,
             // otherwise 0, which is A. This relies on only one answer being correct.
             game->onAnswer(question->getAnswerA()->correct() ? 1 : 0);
             // Moves time by the view's own delay, so the panel is due when the picture is taken,
             // even if the constant changes.
             main.services().platform().clock().advance(GameView::WRONG_PANEL_DELAY_MS);
             return static_cast<AbstractView *>(game);
         }},
        {QStringLiteral("WonView"), QString(),
         [](AbstractMain &main) {
             ModelLocator *model = &main.services().model();
             // Points and flag are set before the view is made. This builder starts no game itself
             // and works on the model as the entries before it left it.
             model->setPoints(42650);
             model->setPointsAlreadyCalculated(true);
             AbstractView *won = main.navigator()->createDetachedAs<AbstractView>(QStringLiteral("WonView"));
             won->viewShown();
             return won;
         }},
    };
}

// The highscore screen with a ranking of a group, its player's row among them, and with the empty own games.
QList<GameScreen> rankingScreens()
{
    // Hands the rows straight to the highscore component and doesn't call viewShown(), so the
    // picture shows the sample rows given here.
    const auto ranking = [](AbstractMain &main, const QVariantMap &data, const QList<HighscoreEntry> &rows) {
        Clock &clock = main.services().platform().clock();
        if (!clock.isMock())
            clock.setMockTime(clock.now());
        auto *view = main.navigator()->createDetachedAs<HighscoreView>(QStringLiteral("HighscoreView"), data);
        view->highscore()->displayHighscore(HighscoreEntry::toList(rows));
        // The 50 ms on top put the clock past the end of the fade, so the rows are drawn at full
        // strength.
        clock.advance(Highscore::FADE_IN_MS + 50);
        return static_cast<AbstractView *>(view);
    };
    return {
        {QStringLiteral("HighscoreView"), QString(),
         [ranking](AbstractMain &main) {
             QList<HighscoreEntry> rows;
             const QStringList names{QStringLiteral("Anna"), QStringLiteral("Maximilian-Alexander von Hohenstein"),
                                     QStringLiteral("Jörg"), QStringLiteral("Zoë")};
             // Gives 14 rows with the points falling by 7350 each: 124000 for rank 1, 109300 for
             // rank 3, 28450 for rank 14. i == 2 marks rank 3 as the player's row. The four names
             // repeat, so the long one stands at ranks 2, 6, 10 and 14.
             for (int i = 0; i < 14; ++i)
                 rows.append({i + 1, names.at(i % names.size()), QStringLiteral("%1.12.2026").arg(10 + i, 2, 10, QLatin1Char('0')),
                              124000 - 7350 * i, i == 2, 0});
             return ranking(main,
                            {{QStringLiteral("id"), 7}, {QStringLiteral("title"), QStringLiteral("Klasse 7b Humboldt-Gymnasium")},
                             {QStringLiteral("code"), QStringLiteral("K7B2QX")}, {QStringLiteral("isPlayable"), true}},
                            rows);
         }},
        {QStringLiteral("HighscoreView"), QStringLiteral("empty"),
         [ranking](AbstractMain &main) {
             // No rows at all, and a map without "code" and "isPlayable", unlike the group above.
             return ranking(main, {{QStringLiteral("id"), -2}, {QStringLiteral("title"), QStringLiteral("Meine Spielstände")}}, {});
         }},
    };
}

// The group screens: the selection with only the fixed rankings, and with groups of every section (one
// with a long title), the create screen and the join screen with the code of an invitation link.
QList<GameScreen> groupScreens()
{
    // Creates, shows and then advances, in this order: the fade has to be started by viewShown()
    // before time can move it on. data reaches the view at creation, as with the code for the join
    // screen.
    const auto shown = [](AbstractMain &main, const QString &name, const QVariantMap &data = {}) {
        Clock &clock = main.services().platform().clock();
        if (!clock.isMock())
            clock.setMockTime(clock.now());
        AbstractView *view = main.navigator()->createDetachedAs<AbstractView>(name, data);
        view->viewShown();
        // One frame more than the fade lasts, so its last step is drawn too. The same time is used
        // for all the group screens.
        clock.advance(HighscoreGroupSelectView::FADE_IN_MS + ClockFade::FRAME_MS);
        return view;
    };
    const auto withGroups = [shown](AbstractMain &main) {
        ModelLocator *model = &main.services().model();
        // A copy of the real list, put back below. Without that the sample groups would show up in
        // later screens and be added a second time for the tablet.
        const QList<HighscoreGroupRecord> before = model->highscoreGroupsList();
        QList<HighscoreGroupRecord> groups;
        for (const auto &[id, title, competition] : {std::tuple{11, "Sommer-Gewinnspiel", true},
                                                     std::tuple{12, "Familie Berger", false},
                                                     std::tuple{13, "Die Rätselfreunde vom Stammtisch am Marktplatz", false}}) {
            HighscoreGroupRecord group;
            group.id = id;
            // The titles are plain char literals in the tuples, so they are read as UTF-8 to keep
            // the umlaut.
            group.title = QString::fromUtf8(title);
            group.isCompetition = competition;
            group.isPlayable = true;
            groups.append(group);
        }
        // The samples come first and the existing entries stay behind them, so the fixed rankings
        // remain in the picture.
        model->setHighscoreGroupsList(groups + before);
        AbstractView *view = shown(main, QStringLiteral("HighscoreGroupSelectView"));
        // Put back only after the view was created and shown, since it needs the sample groups
        // until then.
        model->setHighscoreGroupsList(before);
        return view;
    };
    return {
        {QStringLiteral("HighscoreGroupSelectView"), QString(), [shown](AbstractMain &main) { return shown(main, QStringLiteral("HighscoreGroupSelectView")); }},
        {QStringLiteral("HighscoreGroupSelectView"), QStringLiteral("groups"), withGroups},
        {QStringLiteral("CreateGroupView"), QString(), [shown](AbstractMain &main) { return shown(main, QStringLiteral("CreateGroupView")); }},
        {QStringLiteral("JoinGroupView"), QStringLiteral("link"),
         [shown](AbstractMain &main) { return shown(main, QStringLiteral("JoinGroupView"), {{QStringLiteral("code"), QStringLiteral("K7XP4Q")}}); }},
    };
}

// The name entry after a game: a group chosen with the name typed, and a competition with its address.
QList<GameScreen> nameEntryScreens()
{
    // Builds both pictures from the same two groups; competition decides which one is chosen and
    // whether the e-mail field is filled.
    const auto entry = [](AbstractMain &main, bool competition) {
        ModelLocator *model = &main.services().model();
        model->setPoints(23870);
        const QList<HighscoreGroupRecord> before = model->highscoreGroupsList();
        HighscoreGroupRecord summer;
        summer.id = 11;
        summer.title = QStringLiteral("Sommer-Gewinnspiel");
        summer.isCompetition = true;
        summer.isPlayable = true;
        // Copied from summer, so it is playable too; id, title and the competition flag are then
        // replaced.
        HighscoreGroupRecord club = summer;
        club.id = 12;
        club.title = QStringLiteral("Familie Berger");
        club.isCompetition = false;
        model->setHighscoreGroupsList(QList<HighscoreGroupRecord>{summer, club} + before);
        // Must be one of the two ids above and be set before the view is created: 11 chooses the
        // competition, 12 the other group.
        model->setLastUsedHighscoreGroupId(competition ? 11 : 12);
        auto *view = main.navigator()->createDetachedAs<EnterNameView>(QStringLiteral("EnterNameView"));
        // The view is built from the sample list, then the former list returns, so the other
        // layout starts from the same state.
        model->setHighscoreGroupsList(before);
        view->usernameField()->setText(QStringLiteral("Jörg Wagner"));
        if (competition)
            view->emailField()->setText(QStringLiteral("joerg.wagner@example.org"));
        return static_cast<AbstractView *>(view);
    };
    return {
        {QStringLiteral("EnterNameView"), QString(), [entry](AbstractMain &main) { return entry(main, false); }},
        {QStringLiteral("EnterNameView"), QStringLiteral("competition"), [entry](AbstractMain &main) { return entry(main, true); }},
    };
}

} // namespace

// Runs no factory and no builder, so it needs neither main nor a window. The present lists give 69
// names per layout, 138 in all.
QStringList KitSheet::fileNames()
{
    QStringList names;
    for (const QString &layout : LAYOUTS) {
        // The loops mirror those in render(). A new kind of piece has to be added in both places,
        // or the list and the files drift apart.
        for (const Piece &piece : skinPieces() + graphicPieces())
            for (const auto &state : piece.states)
                names.append(fileName(piece.name, state.first, layout));
        for (const auto &dialog : dialogs())
            names.append(fileName(dialog.first, QString(), layout));
        for (const auto &dropDown : dropDownStates())
            names.append(fileName(QStringLiteral("DropDownList"), dropDown.first, layout));
        names.append(fileName(QStringLiteral("SocialSharing"), QString(), layout));
        names.append(fileName(QStringLiteral("DisplayAd"), QString(), layout));
        for (const QString &screen : {QStringLiteral("HomeView"), QStringLiteral("SettingsView")})
            names.append(fileName(screen, QString(), layout));
        for (const GameScreen &screen : gameScreens() + rankingScreens() + groupScreens() + nameEntryScreens())
            names.append(fileName(screen.name, screen.state, layout));
    }
    return names;
}

int KitSheet::render(AbstractMain &main, const QString &dir)
{
    // save() doesn't create folders, so this comes first. An existing folder is left as it is.
    QDir().mkpath(dir);
    // Declared before the sheet and so destroyed after it; the sheet's last frames still need the
    // engine.
    QQmlEngine engine;
    PropertyFileLoader *loader = &main.services().loader();
    // Must happen before the first component is created with this engine.
    QmlShell::prepare(engine, *loader);
    Sheet sheet(engine, dir);
    sheet.show();
    // Failures are counted and drawing goes on, so one broken piece doesn't cost the rest of the
    // sheet.
    int failures = 0;
    for (const QString &layout : LAYOUTS) {
        // The tablet flag only ever turns on, so the phone layout is drawn first.
        if (layout == ModelLocator::TABLET)
            loader->setTablet(true);
        const double canvasWidth = Sheet::canvasFor(layout).width();
        for (const Piece &piece : skinPieces() + graphicPieces()) {
            for (const auto &[state, properties] : piece.states) {
                // A fraction of 0 makes width and height 0, and save() then leaves both to the
                // piece. With a fraction but no aspect only the height is left to it.
                const double width = piece.widthFraction * canvasWidth;
                std::unique_ptr<QQuickItem> item = sheet.create(piece.qml, properties, layout);
                if (!sheet.save(item.get(), fileName(piece.name, state, layout), QSizeF(width, width * piece.aspect)))
                    ++failures;
            }
        }
        // Made anew per layout, after the tablet flag is set. It is passed to every dialog factory
        // and outlives the loop below. The cast there holds because the view is created under the
        // name "SettingsView".
        auto owner = std::unique_ptr<AbstractView>(main.navigator()->createDetachedAs<AbstractView>(QStringLiteral("SettingsView")));
        for (const auto &[name, make] : dialogs()) {
            std::unique_ptr<Popup> popup(make(static_cast<SettingsView *>(owner.get())));
            // Takes the pop-up away from any parent, so the unique_ptr is its only owner.
            popup->setParent(nullptr);
            // create() puts the prefix in front again, so its 14 characters are cut off here:
            // "qrc:/Quiz/qml/component/DropDown.qml" would become "component/DropDown.qml". The
            // item is declared after the pop-up and so goes first; its bindings never see a
            // deleted object.
            std::unique_ptr<QQuickItem> item = sheet.create(popup->qmlSource().toString().mid(int(qstrlen("qrc:/Quiz/qml/"))),
                                                            {{QStringLiteral("popup"), QVariant::fromValue<QObject *>(popup.get())}}, layout);
            if (!sheet.save(item.get(), fileName(name, QString(), layout), QSizeF(canvasWidth * 0.85, 0)))
                ++failures;
        }
        for (const auto &[state, make] : dropDownStates()) {
            std::unique_ptr<DropDownList> list(make(*loader));
            // The QML reads from the list through "control", so the list is declared first and
            // outlives the item.
            std::unique_ptr<QQuickItem> item = sheet.create(QStringLiteral("component/DropDown.qml"),
                                                            {{QStringLiteral("control"), QVariant::fromValue<QObject *>(list.get())},
                                                             {QStringLiteral("reserveListSpace"), true}},
                                                            layout);
            if (!sheet.save(item.get(), fileName(QStringLiteral("DropDownList"), state, layout), QSizeF(canvasWidth * 0.8, 0)))
                ++failures;
        }
        {
            // The block ends the bar's life before the next piece. build() comes before the QML
            // item, which reads the bar as soon as it is created.
            SocialSharing bar(main.services().model(), *loader, main.services().platform());
            bar.build();
            std::unique_ptr<QQuickItem> item = sheet.create(QStringLiteral("component/SocialSharingBar.qml"),
                                                            {{QStringLiteral("bar"), QVariant::fromValue<QObject *>(&bar)}}, layout);
            if (!sheet.save(item.get(), fileName(QStringLiteral("SocialSharing"), QString(), layout), QSizeF(canvasWidth, 0)))
                ++failures;
        }
        {
            // The overlay as it stands once faded in, over the whole canvas.
            Platform &platform = main.services().platform();
            DisplayAd ad(main.services().model(), *loader, platform.clock(), platform.urls(), {}, nullptr);
            ad.showFully();
            // Lets work on the thread pool finish and delivers the events it posted, so that the
            // ad is up to date when the item is created.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
            std::unique_ptr<QQuickItem> item = sheet.create(QStringLiteral("component/DisplayAd.qml"),
                                                            {{QStringLiteral("popup"), QVariant::fromValue<QObject *>(&ad)}}, layout);
            if (!sheet.save(item.get(), fileName(QStringLiteral("DisplayAd"), QString(), layout), Sheet::canvasFor(layout)))
                ++failures;
        }
        // These two need no sample data, so they are created directly and have no builder.
        for (const QString &screen : {QStringLiteral("HomeView"), QStringLiteral("SettingsView")}) {
            std::unique_ptr<AbstractView> view(main.navigator()->createDetachedAs<AbstractView>(screen));
            // The view gets the layout before its QML exists; create() then writes the same state
            // to the item.
            view->setState(layout);
            std::unique_ptr<QQuickItem> item = sheet.create(main.navigator()->qmlSourceOf(screen).toString().mid(int(qstrlen("qrc:/Quiz/qml/"))),
                                                            {{QStringLiteral("view"), QVariant::fromValue<QObject *>(view.get())}}, layout);
            if (!sheet.save(item.get(), fileName(screen, QString(), layout), Sheet::canvasFor(layout)))
                ++failures;
        }
        for (const GameScreen &screen : gameScreens() + rankingScreens() + groupScreens() + nameEntryScreens()) {
            // Called again for each layout, as a view is used for one picture only. The view is
            // declared before the item and outlives it.
            std::unique_ptr<AbstractView> view(screen.build(main));
            view->setState(layout);
            std::unique_ptr<QQuickItem> item = sheet.create(main.navigator()->qmlSourceOf(screen.name).toString().mid(int(qstrlen("qrc:/Quiz/qml/"))),
                                                            {{QStringLiteral("view"), QVariant::fromValue<QObject *>(view.get())}}, layout);
            if (!sheet.save(item.get(), fileName(screen.name, screen.state, layout), Sheet::canvasFor(layout)))
                ++failures;
        }
    }
    // Gives 1 for any number of failures, so the result can serve as an exit code.
    return failures == 0 ? 0 : 1;
}
