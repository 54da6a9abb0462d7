/*
 * Plays into the two ends of a game, a wrong answer and a win, and checks the screens as drawn by
 * their QML: positions, colours, accessible names, and operation by press action and keyboard. A
 * case brings the shared model into the wanted state, pushes a view on the navigator, draws it
 * into a window and moves the app's clock by hand, so delays and animations need no real waiting.
 * Positions are valid only after the scene has been laid out, which frames() and polish() do. Quiz
 * and engine serve the whole run, while navigator, window and drawings are new for each case.
 */
#include "AccessibleTree.h"
#include "GameFixture.h"

#include "AbstractMain.h"
#include "QmlShell.h"
#include "component/FocusFence.h"
#include "component/JokerMsg.h"
#include "component/WrongPointer.h"
#include "data/ModelLocator.h"
#include "data/Question.h"
#include "data/RandomSource.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/ViewNavigator.h"
#include "util/QuestionCatalogueReader.h"
#include "views/GameView.h"
#include "views/ViewRegistration.h"
#include "views/WonView.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A plain view for the screens that are only navigation targets here: the cases read the name of
// the active view and do not draw it.
class StubView : public AbstractView
{
public:
    using AbstractView::AbstractView;
};

// Turns a resource address into the file below QUIZ_QML_DIR by keeping what follows "/qml/", which
// the path must contain. For /Quiz/qml/component/ConfirmMsg.qml the marker starts at 5 and is 5
// long, so the rest from 10 is component/ConfirmMsg.qml.
QUrl kitFile(const QUrl &resource)
{
    const QString path = resource.path();
    const QString marker = QStringLiteral("/qml/");
    return QUrl::fromLocalFile(QStringLiteral(QUIZ_QML_DIR "/") + path.mid(path.indexOf(marker) + marker.size()));
}

// Depth first along the visual children, starting with item itself. This tree is the one that is
// drawn, and it may differ from the QObject ownership that findChild() follows.
QQuickItem *findItem(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    if (match(item))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, match))
            return found;
    return nullptr;
}

// isVisible() also takes hidden ancestors into account, so null means that the item is missing or
// not shown.
QQuickItem *named(QQuickItem *root, const QString &name)
{
    return findItem(root, [&](QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
}

// The answer box under letter "A" to "D".
QQuickItem *answerBox(QQuickItem *root, int index)
{
    const QString letter(QChar(u'A' + index));
    // The box is recognised by its properties: it has a letterWidth, and its label is the letter,
    // for example C for index 2.
    return findItem(root, [&](QQuickItem *item) {
        return item->property("letterWidth").isValid() && item->property("label").toString() == letter;
    });
}

QQuickItem *enclosingFlickable(QQuickItem *item)
{
    // Starts at the parent, so a Flickable is not its own answer. The class is compared by name,
    // which needs no private Qt Quick header.
    for (QQuickItem *it = item->parentItem(); it; it = it->parentItem())
        if (it->inherits("QQuickFlickable"))
            return it;
    return nullptr;
}

// Brings items from different parents into one coordinate system, so that their rectangles can be
// compared.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether a lies within b, give or take half a pixel of rounding.
bool within(const QRectF &a, const QRectF &b)
{
    return b.adjusted(-0.5, -0.5, 0.5, 0.5).contains(a);
}

// Shrinks a by half a pixel on each side first, so neighbours that merely touch do not count: an
// item ending at 100 is taken to end at 99.5 and misses one starting at 100.
bool overlap(const QRectF &a, const QRectF &b)
{
    return a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b);
}

// One "name|description" entry for each visible node. It serves as a check for a text being read
// out and as the message when a control is not found.
QStringList accessibleTexts(QQuickWindow *window)
{
    QStringList texts;
    for (QAccessibleInterface *node : AccessibleTree::visibleNodes(window))
        texts << node->text(QAccessible::Name) + QLatin1Char('|') + node->text(QAccessible::Description);
    return texts;
}

// Both hints have the same sentence, and this one adds a link. Neither may contain a semicolon,
// since the hint becomes a field of a semicolon-separated catalogue line.
const QString HINT_WITH_LINK = QStringLiteral(
    "Paris liegt an der Seine und ist seit dem Mittelalter die Hauptstadt. <a href=\"https://de.wikipedia.org/wiki/Paris\">Mehr</a>");
const QString PLAIN_HINT = QStringLiteral("Paris liegt an der Seine und ist seit dem Mittelalter die Hauptstadt.");

} // namespace

// The way on after a wrong answer and the screen after a won game, drawn by their QML at the phone
// profiles: where the controls sit, what a screen reader finds, and the keyboard in the telephone joker's
// dialog.
class TestEndScreens : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<GameFixture> quiz;
    std::unique_ptr<AbstractMain> main;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ViewNavigator> navigator;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
    std::unique_ptr<QObject> dialogRoot;

    Clock &clock() { return quiz->platform().clock(); }
    ModelLocator &model() { return quiz->model(); }
    // Null when another kind of view is active, so the casts also tell which screen is showing.
    // They are asked anew after each step, because going on replaces the active view.
    GameView *game() const { return qobject_cast<GameView *>(navigator->activeView()); }
    WonView *won() const { return qobject_cast<WonView *>(navigator->activeView()); }

    // Keeps the three places that know the screen in step: the device's measurements, the model's
    // density class and the window. To be called before drawing, since the drawing takes its size
    // from the window once.
    void setScreen(QSize size, int dpi)
    {
        quiz->platform().device().setScreenResolution(size);
        quiz->platform().device().setScreenDpi(dpi);
        model().setRuntimeDPI(DeviceInfo::dpiClassFor(dpi));
        window->resize(size);
    }
    // Draws the active screen by its QML, as large as the window.
    QQuickItem *drawActiveView()
    {
        const QString name = navigator->activeViewName();
        // Loaded from the file on disk, while the navigator names it as a resource.
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(name)));
        if (!component.isReady()) {
            qWarning() << component.errors();
            return nullptr;
        }
        // The view is passed at creation, so the bindings find it at once. The result replaces and
        // deletes an earlier drawing, and null leads to the error output below.
        root.reset(component.createWithInitialProperties({{"view", QVariant::fromValue<QObject *>(navigator->activeView())}}));
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParentItem(window->contentItem());
        // A plain assignment, not a binding: a later resize of the window would not reach the
        // item.
        item->setSize(window->size());
        return item;
    }
    // Runs the deferred steps of the app's clock and lays the scene out as a frame does (positioners and
    // layouts place their children when the window polishes its items).
    void frames()
    {
        // Several rounds, because a deferred step or a layout pass can cause a further one.
        // Advancing by 0 runs what is due without moving the time, so a case keeps control of its
        // delays.
        for (int i = 0; i < 4; ++i) {
            clock().advance(0);
            QCoreApplication::processEvents();
            polish();
        }
    }
    // Grabbing renders a frame on the spot, polishing included; the picture itself is not wanted.
    void polish() { (void)window->grabWindow(); }
    // A game whose first question has the given hint ("EMPTY" for none) and its right answer under the
    // letter of index right, on a screen drawn by its QML.
    QQuickItem *playFirstQuestion(const QString &hint, int right)
    {
        QString catalogue = QStringLiteral("id;frage;stufe;richtig;f1;f2;f3;hinweis\n"
                                           "1;Wie heißt die Hauptstadt von Frankreich?;1;Paris;Lyon;Nizza;Lille;%1\n")
                                .arg(hint);
        // One filler question for each of the levels 2 to 5; the level fills both places of %1, as
        // in "x;L2;2;R;W1;W2;W3;EMPTY".
        for (int level = 2; level <= 5; ++level)
            catalogue += QStringLiteral("x;L%1;%1;R;W1;W2;W3;EMPTY\n").arg(level);
        // release() gives up the ownership on this side and hands the model the bare pointer.
        model().setDict(QuestionCatalogueReader::parsePlain(catalogue).catalogue.release());
        // The place of the right answer depends on the random source, so seeds are tried in turn
        // until it lands under the wanted letter. Seeding comes before resetGame(), so that both
        // the new game and its question draw from this seed.
        for (int seed = 1; seed < 500; ++seed) {
            quiz->random().seed(seed);
            model().resetGame();
            // Without a question there is nothing to draw; the null result fails the QVERIFY of
            // the callers.
            if (!model().startQuestion())
                return nullptr;
            const Question *q = model().getQuestion();
            // In the order of the letters, so that index 0 to 3 means A to D, as in answerBox()
            // and onAnswer().
            const Answer *shown[] = {q->getAnswerA(), q->getAnswerB(), q->getAnswerC(), q->getAnswerD()};
            if (shown[right]->correct())
                break;
        }
        // Pushed after the search, so the view is built once, for the game that has the right
        // answer in place.
        navigator->pushView(QStringLiteral("GameView"));
        QQuickItem *item = drawActiveView();
        frames();
        return item;
    }

private slots:
    void initTestCase()
    {
        // The QML singletons are registered once per process: one quiz and one engine for every case.
        quiz = std::make_unique<GameFixture>(QList<int>{1, 1, 1, 1, 1}, 15,
                                             "highscoreEnabled=true\nwrongAnswerColor=0x123456\n"
                                             "newGameButtonFontColor=0x0A1A3F\ntelefonJoker1=Deine Lehrerin\n"
                                             "telefonJoker2=Dein Nachbar\ntelefonJoker3=Deine Tante\ntelefonJoker4=Dein Onkel\n");
        main = std::make_unique<AbstractMain>(quiz->services());
        engine = std::make_unique<QQmlEngine>();
        QmlShell::prepare(*engine, quiz->loader());
        QAccessible::setActive(true);
    }
    void init()
    {
        navigator = std::make_unique<ViewNavigator>();
        const ViewContext context = quiz->viewContext();
        registerViews(*navigator, context);
        // The view context is captured by value, because the function is called on a later push,
        // when this local is gone. The empty address means these screens have no drawing.
        for (const char *name : {"FirstView", "SettingsView", "EnterNameView", "AboutView", "ImpressumView"})
            navigator->registerView(QLatin1String(name), QUrl(), [context] { return new StubView(context); });
        // Lies at the bottom of the stack, so that the game and won screens are opened on top of a
        // view as in use.
        navigator->pushView(QStringLiteral("FirstView"));
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        window->show();
    }
    void cleanup()
    {
        // The drawings go first: they refer to views held by the navigator and to items in the
        // window.
        dialogRoot.reset();
        root.reset();
        window.reset();
        navigator.reset();
        // The model outlives the case, and leftover points would send the next wrong answer to the
        // name entry instead of a new game.
        model().setPoints(0);
    }
    void cleanupTestCase()
    {
        // The engine and the main object use parts of the quiz, so the quiz goes last.
        engine.reset();
        main.reset();
        quiz.reset();
    }

    // After a wrong answer the right answer shows whole: inside the answer area and not under the way on;
    // the points are not covered either.
    void theWayOnLeavesTheRightAnswerAndThePointsInSight_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("control");
        const QList<std::pair<const char *, QSize>> screens{{"phone", QSize(360, 640)}, {"small phone", QSize(320, 480)}};
        const QList<std::pair<const char *, QString>> hints{{"link", HINT_WITH_LINK}, {"text", PLAIN_HINT}};
        // Two screens, four letters and three hint variants make 24 rows. A hint brings the panel;
        // without one the single button is the way on.
        for (const auto &[screenName, size] : screens) {
            for (int right = 0; right < 4; ++right) {
                const char letter = char('A' + right);
                for (const auto &[hintName, hint] : hints)
                    QTest::addRow("%s, %s hint, right %c", screenName, hintName, letter) << size << hint << right << "wrongPointerPanel";
                QTest::addRow("%s, no hint, right %c", screenName, letter) << size << "EMPTY" << right << "singleNextButton";
            }
        }
    }
    void theWayOnLeavesTheRightAnswerAndThePointsInSight()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, hint);
        QFETCH(int, right);
        QFETCH(QString, control);
        setScreen(screen, 160);
        QQuickItem *item = playFirstQuestion(hint, right);
        QVERIFY(item);
        // Set after playFirstQuestion(), which resets the game, and before the answer, which ends
        // it.
        model().setPoints(1240); // the points a game has gathered so far
        QVERIFY(game()->answersVisible());
        // One letter further is certain to be wrong; for D, (3 + 1) % 4 wraps round to A.
        game()->onAnswer((right + 1) % 4);
        clock().advance(2000);
        frames();
        // The panel is measured at rest, after its slide; during the slide its rectangle would
        // still be on the move.
        clock().advance(WrongPointer::SLIDE_MS);
        frames();

        QQuickItem *wayOn = named(item, control);
        QVERIFY(wayOn);
        const QRectF wayOnRect = sceneRect(wayOn);
        const QRectF windowRect(QPointF(0, 0), QSizeF(screen));
        QVERIFY2(within(wayOnRect, windowRect), qPrintable(QStringLiteral("way on at %1,%2 %3x%4").arg(wayOnRect.x()).arg(wayOnRect.y()).arg(wayOnRect.width()).arg(wayOnRect.height())));

        QQuickItem *box = answerBox(item, right);
        QVERIFY(box);
        const QRectF boxRect = sceneRect(box);
        QQuickItem *area = enclosingFlickable(box);
        QVERIFY(area);
        // The Flickable's rectangle is the visible part, not its content. A right answer that is
        // scrolled half out of it therefore fails, although the item itself exists and is visible.
        QVERIFY2(within(boxRect, sceneRect(area)), qPrintable(QStringLiteral("right answer at y %1..%2, answer area %3..%4")
                                                                     .arg(boxRect.top()).arg(boxRect.bottom())
                                                                     .arg(sceneRect(area).top()).arg(sceneRect(area).bottom())));
        QVERIFY2(!overlap(boxRect, wayOnRect), qPrintable(QStringLiteral("right answer at y %1..%2, way on from %3")
                                                             .arg(boxRect.top()).arg(boxRect.bottom()).arg(wayOnRect.top())));
        // Both labels have to be clear of the way on and inside the window, because a label pushed
        // off the screen would not overlap either.
        for (const char *points : {"pointsTotal", "pointsCurrent"}) {
            QQuickItem *label = named(item, QLatin1String(points));
            QVERIFY(label);
            QVERIFY2(!overlap(sceneRect(label), wayOnRect), points);
            QVERIFY2(within(sceneRect(label), windowRect), points);
        }
        QCOMPARE(named(item, QStringLiteral("pointsTotal"))->property("text").toString(), "1.240 Punkte");
    }

    // The panel takes 30 % of a phone's height and grows with a long hint, resting on the points.
    void aLongHintGrowsThePanel_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("grows");
        QTest::newRow("short") << "Paris an der Seine." << false;
        // The sentence has 26 characters with its space, so twelve of them make a hint of 312
        // characters.
        QTest::newRow("long") << QString("Paris liegt an der Seine. ").repeated(12) << true;
    }
    void aLongHintGrowsThePanel()
    {
        QFETCH(QString, hint);
        QFETCH(bool, grows);
        setScreen(QSize(360, 640), 160);
        QQuickItem *item = playFirstQuestion(hint, 0);
        QVERIFY(item);
        game()->onAnswer(1);
        clock().advance(2000 + WrongPointer::SLIDE_MS);
        frames();
        QQuickItem *panel = named(item, QStringLiteral("wrongPointerPanel"));
        QVERIFY(panel);
        if (grows)
            QVERIFY2(panel->height() > 192, qPrintable(QString::number(panel->height())));
        else
            QCOMPARE(panel->height(), 192.0);
        QQuickItem *points = named(item, QStringLiteral("pointsTotal"));
        // The lower edge stays above the points, so additional height goes upwards, and the next
        // check limits it to the top of the window.
        QVERIFY(sceneRect(panel).bottom() <= sceneRect(points).top());
        QVERIFY(sceneRect(panel).top() >= 0);
        auto *label = named(item, QStringLiteral("hintLabel"));
        QVERIFY(label);
        // Growing is of use only if the whole text fits, so the label may neither be cut short nor
        // stick out of the panel.
        QVERIFY(!label->property("truncated").toBool());
        QVERIFY(within(sceneRect(label), sceneRect(panel)));
    }

    // The line above "weiter" or "nochmal spielen" takes the quiz's colour for wrong answers.
    void theWrongAnswerLineHasTheWrongAnswerColour()
    {
        QQuickItem *item = playFirstQuestion(QStringLiteral("EMPTY"), 2);
        QVERIFY(item);
        game()->onAnswer(0);
        // No time is advanced: without a hint the line is there as soon as the scene has been laid
        // out.
        frames();
        QQuickItem *line = named(item, QStringLiteral("wrongAnswerLine"));
        QVERIFY(line);
        QCOMPARE(line->property("text").toString(), "Das war leider die falsche Antwort!");
        QCOMPARE(line->property("color").value<QColor>(), QColor(0x12, 0x34, 0x56));
    }

    // A screen reader finds the controls of the way on by name and presses them like a tap.
    void theWayOnIsNamedAndPressedLikeATap_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("control");
        // "game": a new game's question screen; "name entry"; "link": the hint's page opened.
        QTest::addColumn<QString>("effect");
        // The points decide where the way on leads and what it is called: 0 starts a new game,
        // 1240 goes to the name entry.
        QTest::newRow("no hint, new game") << "EMPTY" << 0 << "nochmal spielen" << "game";
        QTest::newRow("no hint, name entry") << "EMPTY" << 1240 << "weiter" << "name entry";
        QTest::newRow("panel, new game") << HINT_WITH_LINK << 0 << "nochmal spielen" << "game";
        QTest::newRow("panel, name entry") << PLAIN_HINT << 1240 << "weiter" << "name entry";
        // The hint with a link is a button itself. Its name is the text without the tag, so the
        // sentence is followed by "Mehr".
        QTest::newRow("panel, hint link") << HINT_WITH_LINK << 0 << "Paris liegt an der Seine und ist seit dem Mittelalter die Hauptstadt. Mehr" << "link";
    }
    void theWayOnIsNamedAndPressedLikeATap()
    {
        QFETCH(QString, hint);
        QFETCH(int, points);
        QFETCH(QString, control);
        QFETCH(QString, effect);
        QVERIFY(playFirstQuestion(hint, 1));
        model().setPoints(points);
        // Kept for comparison: a new game must show another view object, not the old one reset.
        GameView *view = game();
        view->onAnswer(3);
        clock().advance(2000 + WrongPointer::SLIDE_MS);
        frames();
        if (hint == PLAIN_HINT)
            QVERIFY2(accessibleTexts(window.get()).contains(PLAIN_HINT + QLatin1Char('|')), "the hint is read out");
        if (hint == QLatin1String("EMPTY"))
            QVERIFY2(accessibleTexts(window.get()).join(QLatin1Char('\n')).contains(QLatin1String("Das war leider die falsche Antwort!")),
                     qPrintable(accessibleTexts(window.get()).join(QLatin1Char('\n'))));
        auto &urls = static_cast<RecordingUrlOpener &>(quiz->platform().urls());
        // The recorder is shared by the run and may hold addresses from earlier rows, so the check
        // is for one more than now.
        const qsizetype opened = urls.opened().size();
        QAccessibleInterface *node = AccessibleTree::find(window.get(), QAccessible::Button, control);
        QVERIFY2(node, qPrintable(accessibleTexts(window.get()).join(QLatin1String(", "))));
        QVERIFY(node->actionInterface());
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        frames();
        if (effect == QLatin1String("game")) {
            QVERIFY(game() && game() != view);
            QCOMPARE(game()->questionNumber(), 1);
        } else if (effect == QLatin1String("name entry")) {
            QCOMPARE(navigator->activeViewName(), "EnterNameView");
        } else {
            QCOMPARE(urls.opened().size(), opened + 1);
            QCOMPARE(urls.opened().last(), QUrl("https://de.wikipedia.org/wiki/Paris"));
        }
    }

    // The button that goes on takes the keyboard when it appears: Enter and Space press it.
    void theWayOnIsPressedWithTheKeyboard_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("key");
        QTest::newRow("no hint, Enter") << "EMPTY" << int(Qt::Key_Return);
        QTest::newRow("no hint, Space") << "EMPTY" << int(Qt::Key_Space);
        QTest::newRow("panel, Enter") << PLAIN_HINT << int(Qt::Key_Return);
        QTest::newRow("panel, Space") << HINT_WITH_LINK << int(Qt::Key_Space);
    }
    void theWayOnIsPressedWithTheKeyboard()
    {
        QFETCH(QString, hint);
        QFETCH(int, key);
        // Key presses reach the focused item of an active window, so it is activated before the
        // button appears and takes the focus.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(playFirstQuestion(hint, 2));
        GameView *view = game();
        view->onAnswer(0);
        clock().advance(2000 + WrongPointer::SLIDE_MS);
        frames();
        QTest::keyClick(window.get(), Qt::Key(key));
        frames();
        // The points are 0 in these rows, so both the panel and the single button lead to a new
        // game.
        QVERIFY(game() && game() != view);
        QCOMPARE(game()->questionNumber(), 1);
    }

    // The total keeps its place from the first bonus to the buttons; the footer and the share bar sit
    // where the layout puts them for the screen's height.
    void theWonScreenKeepsItsTotalInPlace_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("footerY");
        QTest::addColumn<double>("shareBarBottom");
        QTest::newRow("phone") << QSize(360, 640) << 160 << 470.0 << 450.0;
        // The places are those of the first phone times 2.5: 470 becomes 1175 and 450 becomes
        // 1125. They do not grow with the height, which is three times as large.
        QTest::newRow("phone at 420 dpi") << QSize(1080, 1920) << 420 << 1175.0 << 1125.0;
        // 440 would leave the links' 48 pixels (7 mm) cut by the bottom edge: they rest on it instead.
        QTest::newRow("small phone") << QSize(320, 480) << 160 << 432.0 << 426.0;
    }
    void theWonScreenKeepsItsTotalInPlace()
    {
        QFETCH(QSize, screen);
        QFETCH(int, dpi);
        QFETCH(double, footerY);
        QFETCH(double, shareBarBottom);
        setScreen(screen, dpi);
        model().resetGame();
        // Comes after resetGame(), so that the total starts from this value.
        model().setPoints(21600);
        navigator->pushView(QStringLiteral("WonView"));
        QVERIFY(won());
        QQuickItem *item = drawActiveView();
        QVERIFY(item);
        frames();
        QQuickItem *total = named(item, QStringLiteral("pointsTotal"));
        QVERIFY(total);
        // Taken before the first bonus, as the reference for the checks in the loop and after it.
        const double y = sceneRect(total).y();
        QVERIFY(!won()->newGameButtonVisible());
        QStringList seen;
        // At most 200 steps of 100 ms on the app's clock. The limit ends the loop if the buttons
        // do not come, and the check after it then fails.
        for (int ms = 0; ms < 20000 && !won()->newGameButtonVisible(); ms += 100) {
            clock().advance(100);
            QCoreApplication::processEvents();
            polish();
            QCOMPARE(sceneRect(total).y(), y);
            const QString text = total->property("text").toString();
            // Collects a text when it differs from the one before, so the list holds the run of
            // totals with its first and last value.
            if (seen.isEmpty() || seen.last() != text)
                seen << text;
        }
        frames();
        QVERIFY(won()->newGameButtonVisible());
        QCOMPARE(sceneRect(total).y(), y);
        QCOMPARE(seen.first(), "21.600 Punkte");
        // The bonuses add 30,000 to the 21,600 points.
        QCOMPARE(seen.last(), "51.600 Punkte");
        for (const char *button : {"newGameButton", "highscoreButton"}) {
            QQuickItem *control = named(item, QLatin1String(button));
            QVERIFY2(control, button);
            // The label is the button's content item. A cut-off caption would leave the button's
            // own size unchanged, so the label is asked directly.
            auto *label = control->property("contentItem").value<QQuickItem *>();
            QVERIFY2(label && !label->property("truncated").toBool(), button);
        }
        QCOMPARE(sceneRect(named(item, QStringLiteral("footer"))).y(), footerY);
        // The share bar is found by its "bar" property and not by an object name.
        QQuickItem *shareBar = findItem(item, [](QQuickItem *it) { return it->property("bar").isValid() && it->isVisible(); });
        QVERIFY(shareBar);
        QCOMPARE(sceneRect(shareBar).bottom(), shareBarBottom);
        // Nothing of the screen leaves the window.
        QVERIFY(within(sceneRect(named(item, QStringLiteral("footer"))), QRectF(QPointF(0, 0), QSizeF(screen))));
    }

    // Every way on of the screen after a won game, pressed through the accessibility interface.
    void theWonScreensControlsArePressedLikeATap_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("screen");
        QTest::newRow("new game") << "Neues Spiel" << "GameView";
        QTest::newRow("highscore") << "In den Highscore eintragen" << "EnterNameView";
        QTest::newRow("about") << "Über" << "AboutView";
        QTest::newRow("imprint") << "Impressum" << "ImpressumView";
        QTest::newRow("settings") << "Einstellungen" << "SettingsView";
    }
    void theWonScreensControlsArePressedLikeATap()
    {
        QFETCH(QString, control);
        QFETCH(QString, screen);
        setScreen(QSize(360, 640), 160);
        model().resetGame();
        // With the three jokers switched off, 3000 ms are enough for the buttons to appear; the
        // case that leaves them on allows up to 20,000.
        model().setTelJokerVisible(false);
        model().setAlternJokerVisible(false);
        model().setFiftyFiftyJokerVisible(false);
        navigator->pushView(QStringLiteral("WonView"));
        QVERIFY(drawActiveView());
        clock().advance(3000);
        frames();
        // The buttons come with a delay, so this makes sure that the screen has finished before a
        // control is looked up.
        QVERIFY(won()->highscoreButtonVisible());
        QAccessibleInterface *node = AccessibleTree::find(window.get(), QAccessible::Button, control);
        QVERIFY2(node && node->actionInterface(), qPrintable(accessibleTexts(window.get()).join(QLatin1String(", "))));
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        frames();
        QCOMPARE(navigator->activeViewName(), screen);
    }

    // Tab goes through the ways on in reading order, and Enter presses the one that has the focus.
    void theWonScreenIsUsedWithTheKeyboard()
    {
        setScreen(QSize(360, 640), 160);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        model().resetGame();
        model().setTelJokerVisible(false);
        model().setAlternJokerVisible(false);
        model().setFiftyFiftyJokerVisible(false);
        navigator->pushView(QStringLiteral("WonView"));
        QVERIFY(drawActiveView());
        clock().advance(3000);
        frames();
        QStringList order;
        // Eight presses for eight controls. Names are read through the accessibility interface,
        // and a press that leaves nothing focused adds an empty entry, which the comparison then
        // reports.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            QQuickItem *focus = window->activeFocusItem();
            QAccessibleInterface *node = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
            order << (node ? node->text(QAccessible::Name) : QString());
        }
        QCOMPARE(order, (QStringList{"Neues Spiel", "In den Highscore eintragen", "Twitter", "WhatsApp", "Teilen", "Über",
                                     "Impressum", "Einstellungen"}));
        // The last Tab left the focus on the settings, so this press opens that screen.
        QTest::keyClick(window.get(), Qt::Key_Return);
        frames();
        QCOMPARE(navigator->activeViewName(), "SettingsView");
    }

    // The telephone joker's answer holds the keyboard while it is open: OK has the focus, Tab and
    // Shift+Tab go between OK and the close control only, and Enter on OK closes the dialog.
    void theTelephoneDialogKeepsTheFocus()
    {
        QQuickItem *item = playFirstQuestion(QStringLiteral("EMPTY"), 0);
        QVERIFY(item);
        game()->onJokerTel();
        JokerMsg *msg = game()->jokerMsg();
        QVERIFY(msg);
        QQmlComponent component(engine.get(), kitFile(msg->qmlSource()));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Placed in the window before its creation completes, as the app's pop-up layer (a Loader) does.
        dialogRoot.reset(component.beginCreate(engine->rootContext()));
        auto *dialog = qobject_cast<QQuickItem *>(dialogRoot.get());
        QVERIFY2(dialog, qPrintable(component.errorString()));
        component.setInitialProperties(dialog, {{"popup", QVariant::fromValue<QObject *>(msg)}});
        // In a fence of its own, as the pop-up layer holds every open dialog.
        auto *fence = new FocusFence(window->contentItem());
        fence->setLevel(1);
        // 85 % of the window, here 306 of 360 pixels. The height follows after completion, because
        // the dialog's implicit height depends on its width and its finished content.
        fence->setWidth(window->width() * 0.85);
        dialog->setParentItem(fence);
        dialog->setWidth(fence->width());
        component.completeCreate();
        fence->setHeight(dialog->implicitHeight());
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Activated once the dialog is complete and the window active, so that there is an OK
        // button to receive the focus.
        fence->setActive(true);
        frames();
        // Walks up the visual parents. Null counts as outside, so losing the focus altogether
        // fails as well.
        const auto inDialog = [dialog](QQuickItem *focus) {
            for (QQuickItem *it = focus; it; it = it->parentItem())
                if (it == dialog)
                    return true;
            return false;
        };
        QQuickItem *ok = named(dialog, QStringLiteral("jokerOkButton"));
        QVERIFY(ok);
        QCOMPARE(window->activeFocusItem(), ok);
        QSet<QQuickItem *> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            QVERIFY2(inDialog(window->activeFocusItem()), qPrintable(QStringLiteral("Tab %1 left the dialog").arg(i + 1)));
            visited.insert(window->activeFocusItem());
        }
        // Four Tabs over two controls mean that the focus goes round inside the dialog.
        QCOMPARE(visited.size(), 2); // OK and the close control
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(inDialog(window->activeFocusItem()), qPrintable(QStringLiteral("Shift+Tab %1 left the dialog").arg(i + 1)));
        }
        // From OK, four Tabs end on OK and three Shift+Tabs then end on the close control, so the
        // focus is put back before Enter is pressed.
        ok->forceActiveFocus(Qt::TabFocusReason);
        // The app's pop-up layer drops a dialog's drawing when it closes.
        connect(msg, &Popup::closed, this, [this, fence] {
            fence->setActive(false);
            // The dialog closes while one of its own items is still handling the key, so deletion
            // is put off until that has returned. release() gives up the pointer, or cleanup()
            // would delete the object a second time.
            dialogRoot.release()->deleteLater();
            fence->deleteLater();
        });
        QTest::keyClick(window.get(), Qt::Key_Return);
        // Closing also clears the joker's message from the game and removes the pane that covers
        // the screen.
        QVERIFY(!game()->jokerMsg());
        QVERIFY(!game()->glassPaneVisible());
    }
};

QTEST_MAIN(TestEndScreens)
#include "tst_endscreens.moc"
