// The app played with the keyboard alone, in its own main window on the sample quiz: Tab and Shift+Tab
// walk the controls of a screen in reading order, Enter and Space press them, and an open dialog keeps the
// keyboard inside it until it closes.
#include "AccessibleTree.h"
#include "TestQuiz.h"

#include "QmlShell.h"
#include "QuizMain.h"
#include "component/ConfirmMsg.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/ViewNavigator.h"
#include "views/EnterNameView.h"
#include "views/HomeView.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The German name a screen reader says for the item that holds the keyboard's focus; "" when none does.
QString focusName(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

// The names the focus goes through on count presses of key.
QStringList walk(QQuickWindow *window, Qt::Key key, int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(window, key, modifiers);
        names.append(focusName(window));
    }
    return names;
}

} // namespace

class TestKeyFocus : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<QuizMain> main;
    std::unique_ptr<QmlShell> shell;

    QQuickWindow *window() const { return shell->window(); }
    HomeView *home() const { return qobject_cast<HomeView *>(main->navigator()->activeView()); }

    // Lets the app run until condition holds, false when it never does: events, mock time for the app's
    // clock, and the frames of the window's cross-fade.
    bool until(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 1000 && !condition(); ++i) {
            QTest::qWait(2);
            quiz->platform().clock().advance(10);
        }
        return condition();
    }
    // Whether the window shows only the navigator's top screen, its cross-fade over.
    bool settled() const
    {
        const std::function<bool(QQuickItem *)> busy = [&busy](QQuickItem *item) {
            const QList<QQuickItem *> children = item->childItems();
            return item->property("busy").toBool() || std::any_of(children.begin(), children.end(), busy);
        };
        return !busy(window()->contentItem());
    }
    // A window of its own holding a button "Draußen" and two fences: "dialog" (level 1) with the buttons
    // "Eins" and "Zwei", and "pane" (level 0) with none. presses counts the presses of "Draußen".
    struct Fences
    {
        std::unique_ptr<QQuickWindow> window;
        std::unique_ptr<QObject> root;
        QObject *dialog = nullptr;
        QObject *pane = nullptr;
        QObject *overlay = nullptr;
        QQuickItem *outside = nullptr;
        int presses() const { return root->property("presses").toInt(); }
    };
    std::unique_ptr<Fences> buildFences(bool paneBlocks)
    {
        auto fences = std::make_unique<Fences>();
        QQmlComponent component(qmlEngine(window()));
        component.setData(QByteArrayLiteral("import QtQuick\nimport Quiz.Core\nimport \"skins\"\nimport \"component\"\n"
                                            "Item {\n"
                                            "  property int presses: 0\n"
                                            "  width: 300; height: 300\n"
                                            "  DefaultButtonSkin { objectName: 'outside'; text: 'Draußen'; width: 100; height: 30; onClicked: parent.presses++ }\n"
                                            "  FocusFence { objectName: 'pane'; y: 40; width: 300; height: 40; blocking: ")
                              + (paneBlocks ? "true" : "false")
                              + QByteArrayLiteral(" }\n"
                                                  "  FocusFence { objectName: 'dialog'; level: 1; y: 100; width: 300; height: 200\n"
                                                  "    DefaultButtonSkin { text: 'Eins'; width: 100; height: 30 }\n"
                                                  "    DefaultButtonSkin { text: 'Zwei'; y: 50; width: 100; height: 30 }\n"
                                                  "  }\n"
                                                  "  FocusFence { objectName: 'overlay'; level: 2; width: 300; height: 300\n"
                                                  "    TapArea { objectName: 'picture'; accessibleName: 'Werbung öffnen'; width: 100; height: 100 }\n"
                                                  "  }\n"
                                                  "}\n"),
                          QUrl::fromLocalFile(QStringLiteral(QUIZ_QML_DIR "/snippet.qml")));
        fences->root.reset(component.create());
        if (!fences->root) {
            qWarning() << component.errors();
            return nullptr;
        }
        fences->window = std::make_unique<QQuickWindow>();
        fences->window->resize(300, 300);
        auto *item = qobject_cast<QQuickItem *>(fences->root.get());
        item->setParentItem(fences->window->contentItem());
        fences->dialog = fences->root->findChild<QObject *>("dialog");
        fences->pane = fences->root->findChild<QObject *>("pane");
        fences->overlay = fences->root->findChild<QObject *>("overlay");
        fences->outside = fences->root->findChild<QQuickItem *>("outside");
        fences->window->show();
        fences->window->requestActivate();
        if (!QTest::qWaitForWindowActive(fences->window.get()))
            return nullptr;
        fences->outside->forceActiveFocus(Qt::TabFocusReason);
        return fences;
    }

    // Opens the named screen over the home screen and waits until it is drawn. The first home screen
    // shows its menu only after the start-up's checks; one built anew, on the way back, shows it at once.
    bool openScreen(const QString &screen)
    {
        main->navigator()->pushView(screen == QLatin1String("HomeView") ? QStringLiteral("AboutView") : screen);
        if (screen == QLatin1String("HomeView"))
            main->navigator()->popToFirstView();
        return until([&] {
            return main->navigator()->activeViewName() == screen && settled() && (!home() || home()->innerContentVisible());
        });
    }

private slots:
    // The QML singletons are registered once per process, so one app serves every case; each case starts
    // on its home screen.
    void initTestCase()
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->installSampleQuiz();
        quiz->answerUid(QStringLiteral("uid-1"));
        main = std::make_unique<QuizMain>(quiz->services());
        shell = std::make_unique<QmlShell>(quiz->services());
        QVERIFY(shell->show());
        main->start({});
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // The prompt opens under the start-up image and takes the keyboard once the image has gone.
        QVERIFY(until([&] { return !main->splashVisible() && home() && home()->consentDialog() && settled(); }));
    }
    void init()
    {
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        main->navigator()->popToFirstView();
        QVERIFY(until([&] { return home() && settled(); }));
        // The consent prompt of the first start is the first case's; later cases start without it.
        if (QByteArray(QTest::currentTestFunction()) != "anOpenDialogKeepsTheKeyboard" && home()->consentDialog())
            home()->consentDialog()->onCancelButton();
        quiz->model().setSoundOn(true);
        quiz->model().setTrackingOn(false);
    }
    void cleanupTestCase()
    {
        shell.reset();
        main.reset();
        quiz.reset();
    }

    // The consent prompt that greets a first start holds the keyboard: Tab and Shift+Tab go round its
    // three controls, the menu beneath is out of reach, and Enter answers it as a tap does.
    void anOpenDialogKeepsTheKeyboard()
    {
        QCOMPARE(focusName(window()), "Schließen");
        QCOMPARE(walk(window(), Qt::Key_Tab, 4), (QStringList{"erlauben", "verweigern", "Schließen", "erlauben"}));
        QCOMPARE(walk(window(), Qt::Key_Tab, 2, Qt::ShiftModifier), (QStringList{"Schließen", "verweigern"}));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(!home()->consentDialog());
        QVERIFY(!quiz->model().trackingOn());
        QCOMPARE(main->navigator()->activeViewName(), "HomeView");
    }

    void tabWalksAScreenInReadingOrder_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("home") << "HomeView"
                              << QStringList{"Neues Spiel", "Highscores", "Impressum", "Über", "Einstellungen", "Neues Spiel"};
        QTest::newRow("settings") << "SettingsView"
                                  << QStringList{"Zurück", "Sound", "Anonyme Nutzungsstatistik", "Lokale Highscores löschen", "Zurück"};
        QTest::newRow("about") << "AboutView"
                               << QStringList{"Zurück", "127.0.0.1:8377/quellen/allgemeinwissen", "fragen@quizwerk.example", "Zurück"};
        QTest::newRow("imprint") << "ImpressumView"
                                 << QStringList{"Zurück", "info@quizwerk.example", "127.0.0.1:8377", "Zur Webseite", "Zurück"};
        QTest::newRow("group selection")
            << "HighscoreGroupSelectView"
            << QStringList{"Zurück", "Ewiger Highscore", "Beste Spiele insgesamt", "Beste Spiele der letzten 7d",
                           "Beste Spiele der letzten 24h", "erstellen", "beitreten", "Meine Spielstände", "Zurück"};
        QTest::newRow("create group") << "CreateGroupView" << QStringList{"Zurück", "Name der Gruppe", "erstellen", "Zurück"};
        QTest::newRow("join group") << "JoinGroupView" << QStringList{"Zurück", "Code der Gruppe", "beitreten", "Zurück"};
        QTest::newRow("name entry") << "EnterNameView"
                                    << QStringList{"Zurück", "Benutzername", "Liste öffnen", "OK, Punkte speichern", "Abbrechen",
                                                   "Twitter", "WhatsApp", "Teilen", "Zurück"};
    }
    void tabWalksAScreenInReadingOrder()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, order);
        QVERIFY(openScreen(screen));
        QCOMPARE(walk(window(), Qt::Key_Tab, order.size()), order);
        // Shift+Tab walks the same ring backwards.
        QStringList back = order.mid(0, order.size() - 1);
        std::reverse(back.begin(), back.end());
        back.append(back.first());
        QCOMPARE(walk(window(), Qt::Key_Tab, back.size(), Qt::ShiftModifier), back);
        // Each control reached shows the focus frame.
        QQuickItem *focused = window()->activeFocusItem();
        const QList<QQuickItem *> marks = focused->childItems();
        QVERIFY(std::any_of(marks.begin(), marks.end(), [](QQuickItem *item) {
            return item->isVisible() && item->inherits("QQuickRectangle") && item->z() == 100;
        }));
    }

    // Enter and Space press the control that holds the focus as a tap would.
    void enterAndSpacePressTheFocusedControl_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("home about, Enter") << "HomeView" << "Über" << int(Qt::Key_Return) << "AboutView";
        QTest::newRow("home imprint, Space") << "HomeView" << "Impressum" << int(Qt::Key_Space) << "ImpressumView";
        QTest::newRow("home settings, Enter") << "HomeView" << "Einstellungen" << int(Qt::Key_Enter) << "SettingsView";
        QTest::newRow("home new game, Space") << "HomeView" << "Neues Spiel" << int(Qt::Key_Space) << "GameView";
        QTest::newRow("settings back, Enter") << "SettingsView" << "Zurück" << int(Qt::Key_Return) << "HomeView";
        QTest::newRow("settings sound, Space") << "SettingsView" << "Sound" << int(Qt::Key_Space) << "sound off";
        QTest::newRow("settings sound, Enter") << "SettingsView" << "Sound" << int(Qt::Key_Return) << "sound off";
        QTest::newRow("settings tracking, Enter") << "SettingsView" << "Anonyme Nutzungsstatistik" << int(Qt::Key_Return) << "tracking on";
        QTest::newRow("settings reset, Space") << "SettingsView" << "Lokale Highscores löschen" << int(Qt::Key_Space) << "dialog";
        QTest::newRow("about back, Enter") << "AboutView" << "Zurück" << int(Qt::Key_Return) << "HomeView";
        QTest::newRow("group selection create, Enter") << "HighscoreGroupSelectView" << "erstellen" << int(Qt::Key_Return) << "CreateGroupView";
        QTest::newRow("group selection join, Space") << "HighscoreGroupSelectView" << "beitreten" << int(Qt::Key_Space) << "JoinGroupView";
    }
    void enterAndSpacePressTheFocusedControl()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, effect);
        QVERIFY(quiz->model().soundOn());
        QVERIFY(openScreen(screen));
        for (int i = 0; i < 10 && focusName(window()) != control; ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focusName(window()), control);
        QTest::keyClick(window(), Qt::Key(key));
        if (effect == QLatin1String("sound off"))
            QVERIFY(!quiz->model().soundOn());
        else if (effect == QLatin1String("tracking on"))
            QVERIFY(quiz->model().trackingOn());
        else if (effect == QLatin1String("dialog"))
            QCOMPARE(main->navigator()->popups().size(), 1);
        else
            QVERIFY(until([&] { return main->navigator()->activeViewName() == effect; }));
    }

    // An active fence takes the focus to its first tab stop, keeps Tab and Shift+Tab inside, and gives the
    // focus back to where it was when it goes.
    void aFenceKeepsTabInsideAndGivesTheFocusBack()
    {
        std::unique_ptr<Fences> fences = buildFences(true);
        QVERIFY(fences);
        QQuickWindow *w = fences->window.get();
        QCOMPARE(focusName(w), "Draußen");
        fences->dialog->setProperty("active", true);
        QCOMPARE(focusName(w), "Eins");
        QCOMPARE(walk(w, Qt::Key_Tab, 3), (QStringList{"Zwei", "Eins", "Zwei"}));
        QCOMPARE(walk(w, Qt::Key_Tab, 1, Qt::ShiftModifier), QStringList{"Eins"});
        fences->dialog->setProperty("active", false);
        QCoreApplication::processEvents();
        QCOMPARE(focusName(w), "Draußen");
        QVERIFY(fences->outside->property("visualFocus").toBool());
    }

    // A control that went while the fence was up (a used joker hides) leaves the focus with the item that
    // holds it, so its screen still takes the keys.
    void aControlGoneMeanwhileLeavesTheFocusWithItsScreen()
    {
        std::unique_ptr<Fences> fences = buildFences(true);
        QVERIFY(fences);
        QQuickWindow *w = fences->window.get();
        fences->dialog->setProperty("active", true);
        QCOMPARE(focusName(w), "Eins");
        fences->outside->setVisible(false);
        fences->dialog->setProperty("active", false);
        QCoreApplication::processEvents();
        QCOMPARE(w->activeFocusItem(), qobject_cast<QQuickItem *>(fences->root.get()));
    }

    // A glass pane holds no control: while it is up, Enter and Tab reach nothing beneath it. A fence that
    // does not block (a notice without controls) leaves the keys with the screen.
    void keysUnderAGlassPaneDoNothing_data()
    {
        QTest::addColumn<bool>("blocking");
        QTest::addColumn<int>("presses");
        QTest::newRow("glass pane") << true << 0;
        QTest::newRow("notice") << false << 1;
    }
    void keysUnderAGlassPaneDoNothing()
    {
        QFETCH(bool, blocking);
        QFETCH(int, presses);
        std::unique_ptr<Fences> fences = buildFences(blocking);
        QVERIFY(fences);
        QQuickWindow *w = fences->window.get();
        fences->pane->setProperty("active", true);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(fences->presses(), presses);
        QTest::keyClick(w, Qt::Key_Tab);
        QCOMPARE(focusName(w) == QStringLiteral("Eins"), !blocking);
    }

    // An overlay holding only a tap area draws no focus frame when it opens: the frame comes with the first
    // Tab, which reaches the area.
    void aFrameOnlyComesWithTheKeyboard()
    {
        std::unique_ptr<Fences> fences = buildFences(true);
        QVERIFY(fences);
        QQuickWindow *w = fences->window.get();
        fences->overlay->setProperty("active", true);
        auto *picture = fences->root->findChild<QQuickItem *>("picture");
        const auto framed = [picture] {
            const QList<QQuickItem *> children = picture->childItems();
            return std::any_of(children.begin(), children.end(), [](QQuickItem *item) { return item->isVisible(); });
        };
        QVERIFY(!framed());
        QCOMPARE(walk(w, Qt::Key_Tab, 1), QStringList{"Werbung öffnen"});
        QVERIFY(framed());
    }

    // A dialog over a glass pane decides the keys whichever came first; when it goes, the pane takes over.
    void theUpperFenceDecides()
    {
        std::unique_ptr<Fences> fences = buildFences(true);
        QVERIFY(fences);
        QQuickWindow *w = fences->window.get();
        fences->dialog->setProperty("active", true);
        fences->pane->setProperty("active", true);
        QCOMPARE(focusName(w), "Eins");
        QCOMPARE(walk(w, Qt::Key_Tab, 2), (QStringList{"Zwei", "Eins"}));
        fences->dialog->setProperty("active", false);
        QCoreApplication::processEvents();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Tab);
        QCOMPARE(fences->presses(), 0);
        QCOMPARE(focusName(w), "");
    }

    // The settings' reset question through the accessibility tree of the app's window: opened by the
    // reset button's press action, and closed by each of its three buttons' press actions.
    void resetQuestionIsPressedThroughTheTree_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("yes") << "Ja, löschen";
        QTest::newRow("no") << "Nein";
        QTest::newRow("close") << "Schließen";
    }
    void resetQuestionIsPressedThroughTheTree()
    {
        QFETCH(QString, button);
        QVERIFY(openScreen("SettingsView"));
        QVERIFY(AccessibleTree::press(window(), QAccessible::Button, QStringLiteral("Lokale Highscores löschen")));
        QVERIFY(until([&] { return main->navigator()->popups().size() == 1; }));
        QVERIFY(AccessibleTree::press(window(), QAccessible::Button, button));
        QVERIFY(until([&] { return main->navigator()->popups().isEmpty(); }));
        QCOMPARE(main->navigator()->activeViewName(), "SettingsView");
    }

    // The name entry's field reached by Tab takes typing, the space too.
    void aFieldReachedByTabTakesTyping()
    {
        QVERIFY(openScreen("EnterNameView"));
        for (int i = 0; i < 10 && focusName(window()) != QStringLiteral("Benutzername"); ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focusName(window()), "Benutzername");
        for (const char key : QByteArrayLiteral("Anna Berg"))
            QTest::keyClick(window(), key);
        QCOMPARE(window()->activeFocusItem()->property("text").toString(), "Anna Berg");
        // Return in the field is OK: the name is taken and OK waits for the answer.
        auto *entry = qobject_cast<EnterNameView *>(main->navigator()->activeView());
        QVERIFY(entry);
        QVERIFY(entry->okEnabled());
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(!entry->okEnabled());
    }

    // A text page is read as its words: the page's text without its markup, links read by their label.
    void textPagesReadAsPlainText_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("words");
        QTest::newRow("about") << "AboutView" << "Quellen und Hintergründe zu den Fragen: 127.0.0.1:8377/quellen/allgemeinwissen";
        QTest::newRow("imprint") << "ImpressumView" << "Telefax: 030 23125 401 E-Mail: info@quizwerk.example";
    }
    void textPagesReadAsPlainText()
    {
        QFETCH(QString, screen);
        QFETCH(QString, words);
        QVERIFY(openScreen(screen));
        QStringList texts;
        const std::function<void(QAccessibleInterface *)> visit = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                if (!child || child->state().invisible)
                    continue;
                if (child->role() == QAccessible::StaticText)
                    texts.append(child->text(QAccessible::Name));
                visit(child);
            }
        };
        visit(QAccessible::queryAccessibleInterface(window()));
        const auto page = std::find_if(texts.begin(), texts.end(), [&](const QString &text) { return text.contains(words); });
        QVERIFY2(page != texts.end(), qPrintable(texts.join(" | ")));
        QVERIFY2(!page->contains('<'), qPrintable(*page));
    }

    // A link of a text page reached by Tab is marked in the text (its characters selected in the page's
    // layout copy), scrolled into view on a window too low for the page, and Enter or Space opens it as a
    // tap does.
    void aFocusedTextPageLinkIsMarkedShownAndOpened_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");
        QTest::newRow("about web, Enter") << "AboutView" << 2 << int(Qt::Key_Return) << "http://127.0.0.1:8377/quellen/allgemeinwissen";
        QTest::newRow("about mail, Space") << "AboutView" << 3 << int(Qt::Key_Space) << "mailto:fragen@quizwerk.example";
        QTest::newRow("imprint mail, Enter") << "ImpressumView" << 2 << int(Qt::Key_Enter)
                                             << "mailto:info@quizwerk.example?subject=Allgemeinwissen-Quiz";
        QTest::newRow("imprint web, Space") << "ImpressumView" << 3 << int(Qt::Key_Space) << "http://127.0.0.1:8377/";
    }
    void aFocusedTextPageLinkIsMarkedShownAndOpened()
    {
        QFETCH(QString, screen);
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, opened);
        const QSize size = window()->size();
        const auto restore = qScopeGuard([&] { window()->resize(size); });
        window()->resize(size.width(), 260);
        QVERIFY(openScreen(screen));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem *link = window()->activeFocusItem();
        QVERIFY(link);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(node->role(), QAccessible::Link);
        const QString label = node->text(QAccessible::Name);

        QQuickItem *layout = nullptr;
        QQuickItem *scroller = nullptr;
        for (QQuickItem *parent = link->parentItem(); parent && !scroller; parent = parent->parentItem()) {
            if (parent->inherits("QQuickFlickable"))
                scroller = parent;
            for (QQuickItem *sibling : parent->childItems())
                if (!layout && sibling->inherits("QQuickTextEdit"))
                    layout = sibling;
        }
        QVERIFY(layout && scroller);
        QVERIFY(layout->isVisible());
        QCOMPARE(layout->property("selectedText").toString(), label);
        const QRectF box = link->mapRectToScene(QRectF(0, 0, link->width(), link->height()));
        const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        QVERIFY2(box.height() > 0 && view.contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                                             .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                             .arg(view.x()).arg(view.y()).arg(view.width()).arg(view.height())));

        const auto &urls = static_cast<RecordingUrlOpener &>(quiz->platform().urls()).opened();
        const qsizetype before = urls.size();
        QTest::keyClick(window(), Qt::Key(key));
        QCOMPARE(urls.size(), before + 1);
        QCOMPARE(urls.last(), QUrl(opened));
        // Going back to the back arrow takes the mark away.
        for (int i = 1; i < tabs; ++i)
            QTest::keyClick(window(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(window()), "Zurück");
        QVERIFY(!layout->isVisible());
        QCOMPARE(layout->property("selectedText").toString(), QString());
    }

    // A pop-up opened from a screen by the keyboard takes the focus (the settings' reset question, which is
    // not modal, too), and when its close control closes it the focus goes back to the control that opened
    // it, still shown as keyboard focus.
    void aClosedDialogGivesTheFocusBack()
    {
        QVERIFY(openScreen("SettingsView"));
        for (int i = 0; i < 10 && focusName(window()) != QStringLiteral("Lokale Highscores löschen"); ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focusName(window()), "Lokale Highscores löschen");
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(main->navigator()->popups().size(), 1);
        QCOMPARE(focusName(window()), "Schließen");
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(until([&] { return main->navigator()->popups().isEmpty(); }));
        QCOMPARE(focusName(window()), "Lokale Highscores löschen");
        QVERIFY(window()->activeFocusItem()->property("visualFocus").toBool());
        QCOMPARE(main->navigator()->activeViewName(), "SettingsView");
    }
};

QTEST_MAIN(TestKeyFocus)
#include "tst_keyfocus.moc"
