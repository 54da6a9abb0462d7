#include "AccessibleTree.h"
#include "GameFixture.h"

#include "AbstractMain.h"
#include "QmlShell.h"
#include "component/ConfirmMsg.h"
#include "component/JokerMsg.h"
#include "data/ModelLocator.h"
#include "data/Question.h"
#include "data/RandomSource.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "views/GameView.h"
#include "views/ViewRegistration.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

class StubView : public AbstractView
{
public:
    using AbstractView::AbstractView;
};

} // namespace

// The question screen as it is drawn: the looks that follow each answer's state, a finger on an answer,
// what a screen reader finds and presses, and a whole game played with the keyboard alone.
class TestGameScreen : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<GameFixture> quiz;
    std::unique_ptr<AbstractMain> main;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ViewNavigator> navigator;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> screen;

    GameView *game() const { return qobject_cast<GameView *>(navigator->activeView()); }
    // Lets the deferred layout steps run, and frees screens that have left.
    void frames()
    {
        quiz->platform().clock().advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int correct() const { return GameFixture::correctIndex(game()->question()); }
    // Draws the navigator's top screen as the app's window does, when it is a question. The screen that
    // left goes later, as the window's cross-fade lets it go: a tap on it may be what replaced it.
    void draw()
    {
        if (screen) {
            screen->setVisible(false);
            screen.release()->deleteLater();
        }
        GameView *view = game();
        if (!view)
            return;
        QQmlComponent component(engine.get(), QUrl::fromLocalFile(QStringLiteral(QUIZ_QML_DIR "/views/GameView.qml")));
        // Built inside the window, as the window's stack builds it, so that it takes the focus when complete.
        QObject *object = component.beginCreate(engine->rootContext());
        screen.reset(qobject_cast<QQuickItem *>(object));
        if (!screen) {
            delete object;
            qWarning() << component.errors();
            return;
        }
        component.setInitialProperties(screen.get(), {{"view", QVariant::fromValue<QObject *>(view)}});
        screen->setParentItem(stack());
        screen->setSize(window->size());
        component.completeCreate();
        navigator->drawnBy(view, screen.get());
    }
    // The screens' holder, a focus scope as the window's screen stack is: a control that goes hands the
    // keyboard to it, not to the window.
    QQuickItem *stack()
    {
        if (auto *holder = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("stack")))
            return holder;
        auto *holder = new QQuickItem(window->contentItem());
        holder->setObjectName(QStringLiteral("stack"));
        holder->setFlag(QQuickItem::ItemIsFocusScope);
        holder->setSize(window->size());
        holder->setFocus(true);
        return holder;
    }
    // The answer box under letter index 0 to 3, found as a screen reader finds it.
    QQuickItem *answerBox(int index) const
    {
        const QString prefix = QStringLiteral("Antwort %1: ").arg(QChar(u'A' + index));
        for (QAccessibleInterface *node : AccessibleTree::visibleNodes(window.get()))
            if (node->role() == QAccessible::Button && node->text(QAccessible::Name).startsWith(prefix))
                return qobject_cast<QQuickItem *>(node->object());
        return nullptr;
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    QString focusedName() const
    {
        QQuickItem *item = window->activeFocusItem();
        QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->text(QAccessible::Name) : QString();
    }
    bool focusMarkShown() const
    {
        QQuickItem *item = window->activeFocusItem();
        if (!item)
            return false;
        for (QQuickItem *child : item->childItems())
            if (child->property("shown").toBool() && child->isVisible())
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        // The QML singletons are registered once per process, so the quiz and the engine live for the
        // whole case.
        quiz = std::make_unique<GameFixture>(QList<int>{10, 10, 10, 10, 10}, 10,
                                             "telefonJoker1=Deine Lehrerin\ntelefonJoker2=Dein Onkel\n"
                                             "telefonJoker3=Deine Freundin\ntelefonJoker4=Dein Nachbar\n"
                                             "gradientDownAnswerButton=0xF2B705\n");
        main = std::make_unique<AbstractMain>(quiz->services());
        engine = std::make_unique<QQmlEngine>();
        QmlShell::prepare(*engine, quiz->loader());
        QAccessible::setActive(true);
    }
    void init()
    {
        quiz->random().seed(7);
        navigator = std::make_unique<ViewNavigator>();
        const ViewContext context = quiz->viewContext();
        registerViews(*navigator, context);
        for (const char *name : {"FirstView", "SettingsView", "EnterNameView"})
            navigator->registerView(QLatin1String(name), QUrl(), [context] { return new StubView(context); });
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        connect(navigator.get(), &ViewNavigator::activeViewChanged, this, &TestGameScreen::draw);
        navigator->pushView("FirstView");
        quiz->model().resetGame();
        quiz->model().startQuestion();
        navigator->pushView("GameView");
        frames();
        QVERIFY(screen);
    }
    void cleanup()
    {
        disconnect(navigator.get(), nullptr, this, nullptr);
        screen.reset();
        window.reset();
        navigator.reset();
    }
    void cleanupTestCase()
    {
        engine.reset();
        main.reset();
        quiz.reset();
    }

    // In the pause after a right answer the tapped box stays bright with its tick while the others dim;
    // after a wrong one the tapped box (cross) and the correct one (tick) stay bright.
    void theAnsweredBoxesStayBright_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right") << true;
        QTest::newRow("wrong") << false;
    }
    void theAnsweredBoxesStayBright()
    {
        QFETCH(bool, right);
        const int correct = this->correct();
        const int tapped = right ? correct : (correct + 1) % 4;
        QQuickItem *box = answerBox(tapped);
        QVERIFY(box);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(box));
        quiz->platform().clock().advance(250);
        QCOMPARE(game()->tapsEnabled(), !right);
        for (int i = 0; i < 4; ++i) {
            QQuickItem *each = answerBox(i);
            const bool bright = i == tapped || i == correct;
            QCOMPARE(each->opacity(), bright ? 1.0 : 0.35);
            QCOMPARE(each->property("sign").toString(), i == correct ? "right" : i == tapped ? "wrong" : "");
        }
        QVERIFY(AccessibleTree::find(window.get(), QAccessible::Button, QStringLiteral("Antwort %1: R, richtig").arg(QChar(u'A' + correct))));
    }

    // On a phone, a small phone and a tablet the four answers are wholly in sight between the question
    // and the jokers, with no wide empty band left above the jokers.
    void theAnswersFitBetweenTheQuestionAndTheJokers_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layout");
        QTest::newRow("phone") << QSize(360, 640) << "phone";
        QTest::newRow("small phone") << QSize(320, 480) << "phone";
        QTest::newRow("tablet") << QSize(768, 1024) << "tablet";
    }
    void theAnswersFitBetweenTheQuestionAndTheJokers()
    {
        QFETCH(QSize, size);
        QFETCH(QString, layout);
        window->resize(size);
        navigator->pushView("GameView");
        game()->setState(layout);
        frames();
        // Rows and columns place their items when the window polishes them for its next frame.
        for (QQuickItem *item : screen->findChildren<QQuickItem *>())
            item->ensurePolished();
        QQuickItem *last = answerBox(3);
        QAccessibleInterface *joker = AccessibleTree::find(window.get(), QAccessible::Button, "50:50-Joker");
        QVERIFY(last && joker);
        auto *area = last->parentItem()->parentItem()->parentItem(); // column, content, answer area
        QVERIFY(area->inherits("QQuickFlickable"));
        const qreal lastBottom = last->mapToScene(QPointF(0, last->height())).y();
        const qreal areaBottom = area->mapToScene(QPointF(0, area->height())).y();
        const qreal jokersTop = qobject_cast<QQuickItem *>(joker->object())->mapToScene(QPointF(0, 0)).y();
        QVERIFY2(lastBottom <= areaBottom + 0.5, qPrintable(QString("%1 > %2").arg(lastBottom).arg(areaBottom)));
        QVERIFY2(areaBottom <= jokersTop, qPrintable(QString("%1 > %2").arg(areaBottom).arg(jokersTop)));
        QVERIFY2(jokersTop - lastBottom < size.height() / 10.0, qPrintable(QString::number(jokersTop - lastBottom)));
    }

    // Pressed, an answer takes the one pressed colour; sliding off brings the normal look back and the
    // release there answers nothing.
    void thePressedLookGoesWhenTheFingerSlidesOff()
    {
        QQuickItem *box = answerBox(correct());
        QVERIFY(box);
        QQuickItem *text = nullptr;
        for (QQuickItem *child : box->childItems())
            if (child->property("text").toString() == "R")
                text = child;
        QVERIFY(text);
        QCOMPARE(text->property("color").value<QColor>(), QColor(Qt::white));
        QTest::mousePress(window.get(), Qt::LeftButton, {}, centreOf(box));
        QVERIFY(box->property("down").toBool());
        // On the yellow of the pressed answer the text turns black, which reads there.
        QCOMPARE(text->property("color").value<QColor>(), QColor(Qt::black));
        QTest::mouseMove(window.get(), QPoint(centreOf(box).x(), 60));
        QVERIFY(!box->property("down").toBool());
        QCOMPARE(text->property("color").value<QColor>(), QColor(Qt::white));
        QTest::mouseMove(window.get(), centreOf(box));
        QVERIFY(box->property("down").toBool());
        QTest::mouseMove(window.get(), QPoint(centreOf(box).x(), 60));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(centreOf(box).x(), 60));
        QVERIFY(!box->property("down").toBool());
        QCOMPARE(quiz->model().points(), 0);
        QVERIFY(game()->tapsEnabled());
    }

    // Read as a screen reader reads it, the screen names its state and every control; each press action
    // does what a tap does.
    void aScreenReaderReadsAndPressesTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heard");
        QTest::newRow("back") << "Zurück" << "asked";
        QTest::newRow("settings") << "Einstellungen" << "left";
        QTest::newRow("50:50") << "50:50-Joker" << "two removed";
        QTest::newRow("telephone") << "Telefonjoker" << "phoned";
        QTest::newRow("alternative") << "Alternativfrage" << "swapped";
        QTest::newRow("the right answer") << "right answer" << "right";
    }
    void aScreenReaderReadsAndPressesTheScreen()
    {
        QFETCH(QString, name);
        QFETCH(QString, heard);
        QVERIFY2(AccessibleTree::find(window.get(), QAccessible::StaticText, "Frage 1 von 10"), qPrintable(AccessibleTree::describe(window.get()).join(", ")));
        QVERIFY(AccessibleTree::find(window.get(), QAccessible::StaticText, game()->questionText()));
        QVERIFY(AccessibleTree::find(window.get(), QAccessible::StaticText, "0 Punkte"));
        if (name == "right answer")
            name = QStringLiteral("Antwort %1: R").arg(QChar(u'A' + correct()));
        QAccessibleInterface *control = AccessibleTree::find(window.get(), QAccessible::Button, name);
        QVERIFY2(control, qPrintable(AccessibleTree::describe(window.get()).join(", ")));
        QVERIFY(control->actionInterface());
        GameView *before = game();
        const QString question = before->questionText();
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        frames();
        QString did;
        if (qobject_cast<ConfirmMsg *>(navigator->popups().value(0)))
            did = "asked";
        else if (navigator->activeViewName() == "SettingsView")
            did = "left";
        else if (qobject_cast<JokerMsg *>(navigator->popups().value(0)))
            did = "phoned";
        else if (game() && game() != before && game()->questionText() != question)
            did = "swapped";
        else if (game() == before && before->answerEnabled().count(false) == 2 && !quiz->model().fiftyFiftyJokerVisible())
            did = "two removed";
        if (name.endsWith("joker", Qt::CaseInsensitive) || name.endsWith("frage")) {
            // The used joker's button is gone; its group says so.
            QVERIFY(!AccessibleTree::find(window.get(), QAccessible::Button, name));
            QAccessibleInterface *group = AccessibleTree::find(window.get(), QAccessible::Grouping, "Joker");
            QVERIFY(group);
            QCOMPARE(group->text(QAccessible::Description), name + " bereits benutzt");
        }
        else if (quiz->model().points() > 0)
            did = "right";
        QCOMPARE(did, heard);
        for (QObject *popup : navigator->popups())
            QMetaObject::invokeMethod(popup, "close");
    }

    // Under a dialog a screen reader's press reaches nothing on the screen, as a tap cannot; closed, the
    // question takes it again.
    void underADialogPressActionsReachNothing()
    {
        QAccessibleInterface *phone = AccessibleTree::find(window.get(), QAccessible::Button, "Telefonjoker");
        QVERIFY(phone);
        phone->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(game()->jokerMsg());
        const QString right = QStringLiteral("Antwort %1: R").arg(QChar(u'A' + correct()));
        for (const QString &name : {right, QStringLiteral("50:50-Joker"), QStringLiteral("Einstellungen")})
            AccessibleTree::find(window.get(), QAccessible::Button, name)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(quiz->model().points(), 0);
        QVERIFY(quiz->model().fiftyFiftyJokerVisible());
        QCOMPARE(navigator->activeViewName(), "GameView");
        game()->jokerMsg()->onOkButton();
        AccessibleTree::find(window.get(), QAccessible::Button, right)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(quiz->model().points() > 0);
    }

    // Tab and Shift+Tab go through the controls in reading order with the focus mark on the one reached:
    // back, settings, the four answers, the three jokers.
    void tabGoesThroughTheControlsInReadingOrder()
    {
        QStringList expected{"Zurück", "Einstellungen"};
        for (int i = 0; i < 4; ++i)
            expected << QStringLiteral("Antwort %1: %2").arg(QChar(u'A' + i), game()->answerTexts()[i]);
        expected << "50:50-Joker" << "Telefonjoker" << "Alternativfrage";
        QStringList forward;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            forward << focusedName();
            QVERIFY2(focusMarkShown(), qPrintable(focusedName()));
        }
        QCOMPARE(forward, expected);
        QStringList backward;
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << focusedName();
        }
        std::reverse(expected.begin(), expected.end());
        expected.removeFirst();
        QCOMPARE(backward, expected);
    }

    // A whole game of ten questions with the keyboard alone: letters and digits, an answer reached by Tab
    // and pressed with Space, the 50:50 joker reached by Tab and pressed with Enter. Keys in the pause
    // after a right answer do nothing.
    void aWholeGameWithTheKeyboardAlone()
    {
        for (int q = 1; q <= 10; ++q) {
            QVERIFY(game());
            QCOMPARE(game()->questionNumber(), q);
            const int correct = this->correct();
            const int points = quiz->model().points();
            if (q == 3) {
                // Tab from the screen: back, settings, four answers, then the 50:50 joker.
                for (int i = 0; i < 7; ++i)
                    QTest::keyClick(window.get(), Qt::Key_Tab);
                QCOMPARE(focusedName(), "50:50-Joker");
                QTest::keyClick(window.get(), Qt::Key_Enter);
                QVERIFY(!quiz->model().fiftyFiftyJokerVisible());
                QCOMPARE(game()->answerEnabled().count(false), 2);
            }
            if (q == 5) {
                // Tab to the right answer, then Space.
                for (int i = 0; i < 3 + correct; ++i)
                    QTest::keyClick(window.get(), Qt::Key_Tab);
                QCOMPARE(focusedName(), QStringLiteral("Antwort %1: R").arg(QChar(u'A' + correct)));
                QTest::keyClick(window.get(), Qt::Key_Space);
            } else if (q % 2 == 0) {
                QTest::keyClick(window.get(), char('1' + correct));
            } else {
                QTest::keyClick(window.get(), char('a' + correct));
            }
            QVERIFY2(quiz->model().points() > points, qPrintable(QString::number(q)));
            QTest::keyClick(window.get(), char('a' + (correct + 1) % 4)); // in the pause: nothing
            QVERIFY(!game()->gameEnded());
            quiz->platform().clock().advance(500);
            frames();
        }
        QCOMPARE(navigator->activeViewName(), "WonView");
    }
};

QTEST_MAIN(TestGameScreen)
#include "tst_gamescreen.moc"
