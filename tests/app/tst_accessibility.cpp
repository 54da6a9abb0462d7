/*
 * Builds dialogs, kit controls and whole screens from the QML source tree in a real window, then
 * looks up nodes in Qt's accessibility tree by role and name and presses them. A test makes the
 * C++ object behind the QML (a dialog or a view), hands it over as an initial property through
 * show(), lets mock time pass where lists fade in, and reads from the navigator, the model or a
 * recorder what the press did. The quiz, its services and one QML engine are shared by the whole
 * case, while the window and the navigator are new for each data row; a test that changes the
 * shared model therefore has to mind what later rows find there. The built QML is bound to the C++
 * object, so it has to be deleted before that object, which is why many tests reset root
 * themselves.
 */
#include "AccessibleTree.h"
#include "TestQuiz.h"

#include "AbstractMain.h"
#include "QmlShell.h"
#include "QuizMain.h"
#include "component/AlertMsg.h"
#include "component/DisplayAd.h"
#include "component/ConfirmMsg.h"
#include "component/InputDialog.h"
#include "component/DropDownList.h"
#include "component/Highscore.h"
#include "component/OrvoInput.h"
#include "component/ShakeEffect.h"
#include "component/JokerMsg.h"
#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SocialSharingExtension.h"
#include "platform/UrlOpener.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"
#include "util/ServiceClient.h"
#include "views/AbstractView.h"
#include "views/GroupFormView.h"
#include "views/EnterNameView.h"
#include "views/HighscoreView.h"
#include "views/HomeView.h"
#include "util/StartupRun.h"
#include "views/ViewRegistration.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The kit's QML as files of the source tree: the same documents the app loads from its resources.
QUrl kitFile(const QString &relativePath)
{
    // QUIZ_QML_DIR has to be a string literal from the build, since it is joined to "/" at compile
    // time. The path given is relative to that folder.
    return QUrl::fromLocalFile(QStringLiteral(QUIZ_QML_DIR "/") + relativePath);
}

// A dialog's QML source ("qrc:/Quiz/qml/component/ConfirmMsg.qml") as a file of the source tree.
QUrl kitFile(const QUrl &resource)
{
    const QString path = resource.path();
    const QString marker = QStringLiteral("/qml/");
    // For the example above, path() is "/Quiz/qml/component/ConfirmMsg.qml": the marker starts at
    // 5 and is 5 long, so mid(10) leaves "component/ConfirmMsg.qml". The path must contain
    // "/qml/", because indexOf gives -1 otherwise and the cut would fall at a meaningless place.
    return kitFile(path.mid(path.indexOf(marker) + marker.size()));
}

// "Button:Ja" for every visible node under the window, in tree order.
QStringList describe(QQuickWindow *window)
{
    QStringList lines;
    for (QAccessibleInterface *node : AccessibleTree::visibleNodes(window)) {
        // Roles that are not listed give a null pointer and are left out of the result. Links,
        // list items and combo boxes are therefore missing from the list, also where a test prints
        // it as its failure message.
        const char *role = node->role() == QAccessible::Button         ? "Button"
                           : node->role() == QAccessible::CheckBox     ? "CheckBox"
                           : node->role() == QAccessible::EditableText ? "EditableText"
                           : node->role() == QAccessible::StaticText   ? "StaticText"
                           : node->role() == QAccessible::Dialog       ? "Dialog"
                                                                       : nullptr;
        if (role)
            lines.append(QStringLiteral("%1:%2").arg(QLatin1String(role), node->text(QAccessible::Name)));
    }
    return lines;
}

} // namespace

// The screen kit as a screen reader sees it: every control has its role and German name, and its press
// (or toggle) action does what a tap does.
class TestAccessibility : public QObject
{
    Q_OBJECT
private:
    // The members are declared in the order in which they are built, so the destructor, which runs
    // backwards, also deletes the QML before the dialog, the window, the navigator and the engine.
    std::unique_ptr<TestQuiz> quiz;
    std::unique_ptr<AbstractMain> main;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ViewNavigator> navigator;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<AbstractMsg> dialog;
    // Owns the QML built last. Being shown in the window does not change that: the window's
    // content item is its visual parent, not its owner.
    std::unique_ptr<QObject> root;
    // Belongs to the quiz's platform, which received it in initTestCase(); valid as long as the
    // quiz lives.
    RecordingSocialSharing *sharing = nullptr;

    // Builds the QML under the window as the app's pop-up layer does, with the given initial properties
    // (the dialog object as "popup"); null, with the errors logged, when it does not build.
    QQuickItem *show(QQmlComponent &component, const QVariantMap &properties = {})
    {
        // Deletes whatever was shown before. The properties are set as part of the creation, so
        // the first evaluation of the bindings already sees the popup or view instead of null.
        root.reset(component.createWithInitialProperties(properties));
        // Null in two cases: the component failed to build, or its root object is not an Item. In
        // the second case root still holds the object.
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        // Joins the item to the window's scene; without a visual parent it would not be found in
        // the tree below the window.
        item->setParentItem(window->contentItem());
        return item;
    }
    QQuickItem *showDialog(AbstractMsg *msg)
    {
        QQmlComponent component(engine.get(), kitFile(msg->qmlSource()));
        // Wrapped as a plain QObject pointer, so one property type serves all dialog classes. The
        // component may go at the end of this function, as the created object does not depend on
        // it.
        return show(component, {{"popup", QVariant::fromValue<QObject *>(msg)}});
    }
    // One object of the kit, written as QML with the kit's folders imported.
    QQuickItem *showSnippet(const QByteArray &object)
    {
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport \"skins\"\nimport \"component\"\n" + object, kitFile(QStringLiteral("snippet.qml")));
        return show(component);
    }

private slots:
    void initTestCase()
    {
        // The QML singletons are registered once per process, so the quiz and the engine live for the
        // whole case.
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties("appName=Test\ncompetitionInfoUrl=http://127.0.0.1:1/gewinnspiel\n"
                              "facebookEnabled=true\nfacebookAppId=4711\n"
                              "advertiseCount=1\nadvertiseLink[0]=https%3A%2F%2Fexample.org%2F\n"
                              "aboutText=assets/text/about.html\nimpressumText=assets/text/impressum.html\n");
        // The link labels and targets here are the ones that textPageLinksArePressedLikeATap()
        // looks for, so the two have to be changed together.
        quiz->writeFile("assets/text/about.html",
                        "<b>Über</b><br/>Mehr unter <a href=\"http://127.0.0.1:1/mehr\">127.0.0.1:1/mehr</a>, "
                        "Fragen an <a href=\"mailto:fragen@quiz.test\">fragen@quiz.test</a>.");
        quiz->writeFile("assets/text/impressum.html",
                        "<b>Impressum</b><br/>E-Mail: <a href=\"mailto:info@quiz.test\">info@quiz.test</a>");
        auto recording = std::make_unique<RecordingSocialSharing>();
        // The pointer is taken before the move, after which the platform is the owner and the
        // local variable is empty.
        sharing = recording.get();
        quiz->platform().setSocialSharing(std::move(recording));
        main = std::make_unique<AbstractMain>(quiz->services());
        engine = std::make_unique<QQmlEngine>();
        QmlShell::prepare(*engine, quiz->loader());
        // Qt switches accessibility on when an assistive tool asks for it. A test run has no such
        // tool, so it is switched on by hand before the first window is made.
        QAccessible::setActive(true);
    }
    void init()
    {
        // Runs before each data row, so views registered and popups opened by one row are gone in
        // the next. The model, the clock and the recorders belong to the quiz and carry on.
        navigator = std::make_unique<ViewNavigator>();
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        window->show();
    }
    void cleanup()
    {
        // The order matters: first the QML, whose bindings read the dialog, then the dialog, and
        // the navigator last, because the dialog may be open on it. Resetting a pointer that is
        // already empty does nothing, so this also suits tests that have cleaned up themselves.
        root.reset();
        dialog.reset();
        window.reset();
        navigator.reset();
    }
    void cleanupTestCase()
    {
        // The reverse of the order of construction: the engine was prepared with the quiz's loader
        // and the application object uses its services, so the quiz goes last.
        engine.reset();
        main.reset();
        quiz.reset();
    }

    void dialogsNameEveryControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        // The title is expected twice, first as the name of the dialog node and then as the text
        // of its heading.
        QTest::newRow("confirm") << "confirm"
                                 << QStringList{"Dialog:Spiel abbrechen", "StaticText:Spiel abbrechen", "Button:Schließen",
                                                "StaticText:Möchten Sie das Spiel wirklich abbrechen?", "Button:Ja", "Button:Nein"};
        QTest::newRow("alert") << "alert"
                               << QStringList{"Dialog:Hinweis", "StaticText:Hinweis", "Button:Schließen",
                                              "StaticText:Keine Verbindung zum Server.", "Button:OK"};
        // A transient notice: the hidden button is not offered to a screen reader.
        QTest::newRow("notice") << "notice"
                                << QStringList{"Dialog:Hinweis", "StaticText:Hinweis", "Button:Schließen",
                                               "StaticText:Der Code wurde kopiert."};
        QTest::newRow("joker") << "joker"
                               << QStringList{"Dialog:Telefonjoker", "StaticText:Telefonjoker", "Button:Schließen",
                                              "StaticText:Ich würde B sagen.", "Button:OK"};
        // The message serves twice: it is read as a text and is also the name of the input field
        // below it.
        QTest::newRow("input") << "input"
                               << QStringList{"Dialog:Dein Name", "StaticText:Dein Name", "Button:Schließen",
                                              "StaticText:Unter welchem Namen möchtest du spielen?",
                                              "EditableText:Unter welchem Namen möchtest du spielen?", "Button:OK", "Button:Abbrechen"};
    }
    void dialogsNameEveryControl()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        // The dialog is not opened on the navigator here, as the test reads the tree and presses
        // nothing.
        dialog.reset(makeDialog(kind));
        AbstractMsg *msg = dialog.get();
        QVERIFY(showDialog(msg));
        // Compares the whole list, so an extra control, a missing one or a changed reading order
        // fails as well as a wrong name.
        QCOMPARE(describe(window.get()), expected);
    }

    void dialogPressActionsDoWhatATapDoes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        // Which callback ran ("ok", "cancel" or ""), and whether the dialog is still open afterwards.
        QTest::addColumn<QString>("called");
        QTest::addColumn<bool>("openAfter");
        // OK and Cancel run their callback and leave the dialog open, since the callbacks set by
        // this test record the call and do not close it. The cross works the other way round: it
        // closes the dialog and runs no callback.
        QTest::newRow("confirm ok") << "confirm" << "Ja" << "ok" << true;
        QTest::newRow("confirm cancel") << "confirm" << "Nein" << "cancel" << true;
        QTest::newRow("confirm close") << "confirm" << "Schließen" << "" << false;
        QTest::newRow("alert ok") << "alert" << "OK" << "ok" << true;
        QTest::newRow("alert close") << "alert" << "Schließen" << "" << false;
        QTest::newRow("joker ok") << "joker" << "OK" << "ok" << true;
        QTest::newRow("input ok") << "input" << "OK" << "ok" << true;
        QTest::newRow("input cancel") << "input" << "Abbrechen" << "cancel" << true;
        QTest::newRow("input close") << "input" << "Schließen" << "" << false;
    }
    void dialogPressActionsDoWhatATapDoes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(QString, called);
        QFETCH(bool, openAfter);
        dialog.reset(makeDialog(kind));
        AbstractMsg *msg = dialog.get();
        // The callbacks keep a reference to this local list, while the dialog lives on until
        // cleanup(); they may run only before this function returns.
        QStringList calls;
        setCallbacks(msg, calls);
        // Opened before the press, because otherwise isOpen() and the popup count would say
        // nothing about what the press closed.
        msg->open(navigator.get());
        QVERIFY(showDialog(msg));

        QVERIFY(AccessibleTree::press(window.get(), QAccessible::Button, control, QAccessibleActionInterface::pressAction()));
        // An empty "called" stands for an empty list. Comparing lists also catches a callback that
        // runs twice, since {"ok", "ok"} is not {"ok"}.
        QCOMPARE(calls, called.isEmpty() ? QStringList{} : QStringList{called});
        QCOMPARE(msg->isOpen(), openAfter);
        // Counts of 1 and 0 are exact because the navigator is new for this row.
        QCOMPARE(navigator->popups().size(), openAfter ? 1 : 0);
    }

    void advertisingOverlayIsNamedAndPressed_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<QUrl>>("opened");
        // The role is carried as an int and cast back at the press. The cross opens nothing, while
        // the image opens the address from the properties.
        QTest::newRow("cross") << int(QAccessible::Button) << "Werbung schließen" << QList<QUrl>{};
        QTest::newRow("image") << int(QAccessible::Link) << "Werbung öffnen" << QList<QUrl>{QUrl("https://example.org/")};
    }
    // The overlay is a dialog "Werbung"; its cross and its image press like a tap, which closes it.
    void advertisingOverlayIsNamedAndPressed()
    {
        QFETCH(int, role);
        QFETCH(QString, control);
        // A recorder of its own instead of the platform's, so its list starts empty and can be
        // compared as a whole.
        RecordingUrlOpener urls;
        int closes = 0;
        // The overlay reports its closing through the callback, which counts; both rows expect
        // exactly one call. It lives on the stack, unlike the QML bound to it, which a member
        // owns.
        DisplayAd ad(quiz->model(), quiz->loader(), quiz->platform().clock(), urls, [&] { ++closes; }, nullptr);
        ad.showFully();
        QQmlComponent component(engine.get(), kitFile(ad.qmlSource()));
        QQuickItem *item = show(component, {{"popup", QVariant::fromValue<QObject *>(&ad)}});
        QVERIFY(item);
        // Nothing sizes the item to the window, so it is given the window's 360 by 640 by hand.
        item->setSize(QSizeF(360, 640));
        QVERIFY(AccessibleTree::find(window.get(), QAccessible::Dialog, "Werbung"));
        QVERIFY(AccessibleTree::press(window.get(), QAccessible::Role(role), control, QAccessibleActionInterface::pressAction()));
        QCOMPARE(closes, 1);
        QTEST(urls.opened(), "opened");
        root.reset(); // before the overlay goes
    }

    void inputFieldIsEditable()
    {
        dialog.reset(makeDialog(QStringLiteral("input")));
        QVERIFY(showDialog(dialog.get()));
        // The field has no label of its own; it is found by the dialog's message, which names it.
        QAccessibleInterface *field = AccessibleTree::find(window.get(), QAccessible::EditableText, dialog->message());
        QVERIFY(field);
        // These two flags tell a screen reader that the node takes text and can be reached, which
        // the role alone does not say.
        QVERIFY(field->state().editable);
        QVERIFY(field->state().focusable);
    }

    void kitButtonsAreNamedAndPressedLikeATap_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("name");
        const QByteArray skins[] = {"BigButtonSkin", "DefaultButtonSkin", "FrontLinkButton", "HighscoreButtonSkin",
                                    "HintButtonSkin", "HintNextButtonSkin", "JokerButtonSkin", "LinkButton",
                                    "NewGameButtonSkin", "YellowButtonSkin"};
        // Gives for example: BigButtonSkin { text: "Weiter"; signal tapped(); onClicked: tapped()
        // }. The extra signal without arguments lets one spy fit every control, whatever arguments
        // its own clicked signal has.
        for (const QByteArray &skin : skins)
            QTest::newRow(skin.constData()) << skin + " { text: \"Weiter\"; signal tapped(); onClicked: tapped() }" << "Weiter";
        QTest::newRow("IconButton")
            << QByteArray("IconButton { accessibleName: \"Einstellungen\"; width: 40; height: 40; signal tapped(); onClicked: tapped() }")
            << "Einstellungen";
        // The name is expected to be the label alone; the headline is not part of it.
        QTest::newRow("NextButton") << QByteArray("NextButton { label: \"nochmal spielen\"; headline: \"Leider falsch\"; width: 200; height: 50; signal tapped(); onClicked: tapped() }")
                                    << "nochmal spielen";
        // Letter and text are read together, so label "B" and text "Berlin" make the name "B
        // Berlin".
        QTest::newRow("AnswerButton") << QByteArray("AnswerButton { label: \"B\"; text: \"Berlin\"; width: 300; signal tapped(); onClicked: tapped() }")
                                      << "B Berlin";
    }
    void kitButtonsAreNamedAndPressedLikeATap()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, name);
        QQuickItem *item = showSnippet(object);
        QVERIFY(item);
        // The string form of the signal is needed, as tapped() is declared in QML and has no C++
        // member function to point to.
        QSignalSpy taps(item, SIGNAL(tapped()));

        QVERIFY(AccessibleTree::press(window.get(), QAccessible::Button, name, QAccessibleActionInterface::pressAction()));
        QCOMPARE(taps.size(), 1);

        // A disabled control ignores the press action as it ignores a tap.
        item->setEnabled(false);
        // press() is still expected to return true: the disabled button stays in the tree and can
        // be found. That it did nothing shows in the count, which stays at 1.
        QVERIFY(AccessibleTree::press(window.get(), QAccessible::Button, name, QAccessibleActionInterface::pressAction()));
        QCOMPARE(taps.size(), 1);
    }

    // A button reached by the keyboard is pressed once by Enter, once by Return and once by Space. (An
    // answer's keys go to its screen, which decides.)
    void kitButtonsTakeEachKeyOnce_data() { kitButtonsAreNamedAndPressedLikeATap_data(); }
    void kitButtonsTakeEachKeyOnce()
    {
        // The rows are shared with the press test; the name column is not needed here, because the
        // item is focused directly instead of being looked up.
        QFETCH(QByteArray, object);
        // The row ends here and counts as passed, not as skipped.
        if (object.startsWith("AnswerButton"))
            return;
        QQuickItem *item = showSnippet(object);
        QVERIFY(item);
        QSignalSpy taps(item, SIGNAL(tapped()));
        // Key events go to the item with the focus in the active window, so the window has to be
        // active before the focus is given and checked.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The reason given is the one Qt uses when the Tab key moves the focus, so the control is
        // reached as by the keyboard.
        item->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(item->hasActiveFocus());
        int expected = 0;
        // Return is the main key and Enter the one on the number pad; Qt reports them as different
        // keys. Checking the count after each one (1, 2, 3) shows which key fired twice or not at
        // all.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(window.get(), key);
            QCOMPARE(taps.size(), ++expected);
        }
    }

    void switchIsACheckBoxThatTheToggleActionFlips_data()
    {
        QTest::addColumn<QString>("action");
        // A check box may be worked through either action, so both have to flip it.
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }
    void switchIsACheckBoxThatTheToggleActionFlips()
    {
        QFETCH(QString, action);
        // Starts checked, so the first action has to switch off and the second on again; an action
        // that could set the switch in one direction only would fail at one of the two.
        QQuickItem *item = showSnippet("MyToggleSwitchSkin { text: \"Sound\"; checked: true }");
        QVERIFY(item);
        QSignalSpy toggled(item, SIGNAL(toggled()));
        QAccessibleInterface *node = AccessibleTree::find(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"));
        QVERIFY(node);
        QVERIFY(node->state().checkable);
        QVERIFY(node->state().checked);

        QVERIFY(AccessibleTree::press(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"), action));
        QCOMPARE(item->property("checked").toBool(), false);
        QCOMPARE(toggled.size(), 1);
        // Looked up again after the press, so that the check reads the tree as a screen reader
        // would find it now.
        QVERIFY(!AccessibleTree::find(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"))->state().checked);

        QVERIFY(AccessibleTree::press(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"), action));
        QCOMPARE(item->property("checked").toBool(), true);
        QCOMPARE(toggled.size(), 2);
    }

    // The screens' picture-only controls, and the switches named by the label beside them.
    void screensNameTheirControls_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("home settings") << "HomeView" << int(QAccessible::Button) << "Einstellungen";
        QTest::newRow("settings back") << "SettingsView" << int(QAccessible::Button) << "Zurück";
        QTest::newRow("settings sound") << "SettingsView" << int(QAccessible::CheckBox) << "Sound";
        QTest::newRow("settings tracking") << "SettingsView" << int(QAccessible::CheckBox) << "Anonyme Nutzungsstatistik";
        QTest::newRow("about back") << "AboutView" << int(QAccessible::Button) << "Zurück";
        QTest::newRow("imprint back") << "ImpressumView" << int(QAccessible::Button) << "Zurück";
        // The highscore button and the group screens.
        QTest::newRow("home highscores") << "HomeView" << int(QAccessible::Button) << "Highscores";
        QTest::newRow("selection back") << "HighscoreGroupSelectView" << int(QAccessible::Button) << "Zurück";
        QTest::newRow("selection public ranking") << "HighscoreGroupSelectView" << int(QAccessible::Button) << "Ewiger Highscore";
        QTest::newRow("selection own games") << "HighscoreGroupSelectView" << int(QAccessible::Button) << "Meine Spielstände";
        QTest::newRow("selection create") << "HighscoreGroupSelectView" << int(QAccessible::Button) << "erstellen";
        QTest::newRow("selection join") << "HighscoreGroupSelectView" << int(QAccessible::Button) << "beitreten";
        QTest::newRow("create back") << "CreateGroupView" << int(QAccessible::Button) << "Zurück";
        QTest::newRow("create field") << "CreateGroupView" << int(QAccessible::EditableText) << "Name der Gruppe";
        QTest::newRow("create button") << "CreateGroupView" << int(QAccessible::Button) << "erstellen";
        QTest::newRow("join field") << "JoinGroupView" << int(QAccessible::EditableText) << "Code der Gruppe";
        QTest::newRow("join button") << "JoinGroupView" << int(QAccessible::Button) << "beitreten";
    }
    void screensNameTheirControls()
    {
        QFETCH(QString, screen);
        QFETCH(int, role);
        QFETCH(QString, name);
        // Needed in each row, as the navigator is new and knows no screens yet.
        registerViews(*navigator, quiz->viewContext());
        // The menu of a home screen after the run's start-up, which shows it at once.
        if (name == QLatin1String("Highscores")) {
            // viewContext() returns a temporary, but the startup in it is a reference to an object
            // kept elsewhere, so it stays valid after this statement.
            StartupRun &startup = quiz->viewContext().startup;
            startup.begin();
            QTRY_VERIFY(startup.hasEnded()); // the quiz has no addresses: the update and the player id fail at once
        }
        // A detached view belongs to the caller, in contrast to one made by pushView(), which
        // becomes the navigator's active view.
        std::unique_ptr<AbstractView> view(navigator->createDetachedAs<AbstractView>(screen));
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(screen)));
        QVERIFY(show(component, {{"view", QVariant::fromValue<QObject *>(view.get())}}));
        // This is mock time: 300 ms pass at once, without waiting.
        quiz->platform().clock().advance(300); // lists fade in
        QVERIFY2(AccessibleTree::find(window.get(), QAccessible::Role(role), name), qPrintable(describe(window.get()).join(", ")));
        // The view is a local and goes at the end of this function, earlier than cleanup() would
        // delete the QML bound to it.
        root.reset();
    }

    // The links inside a text page are links by their labels; their press action opens them as a tap does.
    void textPageLinksArePressedLikeATap_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        // The label a user reads has no scheme, while the address opened is the link's full
        // target.
        QTest::newRow("about web") << "AboutView" << "127.0.0.1:1/mehr" << "http://127.0.0.1:1/mehr";
        QTest::newRow("about mail") << "AboutView" << "fragen@quiz.test" << "mailto:fragen@quiz.test";
        // The imprint's mail link is opened with a subject added, whose text equals the appName of
        // the test properties; the mail link of the about page is opened as written.
        QTest::newRow("imprint mail") << "ImpressumView" << "info@quiz.test" << "mailto:info@quiz.test?subject=Test";
    }
    void textPageLinksArePressedLikeATap()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        registerViews(*navigator, quiz->viewContext());
        std::unique_ptr<AbstractView> view(navigator->createDetachedAs<AbstractView>(screen));
        // Called by hand, because the view is not pushed on the navigator.
        view->viewShown();
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(screen)));
        QQuickItem *item = show(component, {{"view", QVariant::fromValue<QObject *>(view.get())}});
        QVERIFY(item);
        item->setSize(window->size());
        // The unchecked cast relies on the platform of a test quiz having a recording opener. The
        // list is held by reference, so addresses opened later show up in it.
        const auto &urls = static_cast<RecordingUrlOpener &>(quiz->platform().urls()).opened();
        // The recorder is shared by the whole case and may already hold addresses of earlier rows,
        // so the test counts from here and not from zero.
        const qsizetype before = urls.size();
        QVERIFY2(AccessibleTree::press(window.get(), QAccessible::Link, name, QAccessibleActionInterface::pressAction()),
                 qPrintable(describe(window.get()).join(", ")));
        QCOMPARE(urls.size(), before + 1);
        QCOMPARE(urls.last(), QUrl(opened));
        root.reset(); // before the screen goes
    }

    // The share bar on each of its screens: four buttons by name, each pressed like a tap.
    void shareBarControlsAreNamedAndPressed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("did");
        // Three screens with four buttons each make 12 rows; addRow() formats the name, for
        // example "WonView Facebook".
        for (const char *screen : {"WonView", "EnterNameView", "HighscoreView"}) {
            QTest::addRow("%s Facebook", screen) << screen << "Facebook" << "facebook";
            QTest::addRow("%s Twitter", screen) << screen << "Twitter" << "tweet";
            QTest::addRow("%s WhatsApp", screen) << screen << "WhatsApp" << "whatsapp";
            QTest::addRow("%s Teilen", screen) << screen << "Teilen" << "generic";
        }
    }
    void shareBarControlsAreNamedAndPressed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(QString, did);
        registerViews(*navigator, quiz->viewContext());
        // Set in the model shared by the case, and therefore set back to false at the end of the
        // test.
        quiz->model().setPointsAlreadyCalculated(true); // the end-of-game screen offers sharing at once
        // The same data goes to all three screens, although only some of them may have a use for a
        // group's id and title.
        std::unique_ptr<AbstractView> view(navigator->createDetachedAs<AbstractView>(screen, {{"id", 7}, {"title", "Klasse 7b"}}));
        view->viewShown();
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(screen)));
        QQuickItem *item = show(component, {{"view", QVariant::fromValue<QObject *>(view.get())}});
        QVERIFY(item);
        item->setSize(window->size());
        const qsizetype opened = static_cast<RecordingUrlOpener &>(quiz->platform().urls()).opened().size();
        const qsizetype calls = sharing->calls().size();

        QVERIFY2(AccessibleTree::press(window.get(), QAccessible::Button, name, QAccessibleActionInterface::pressAction()),
                 qPrintable(describe(window.get()).join(", ")));
        const QList<QUrl> &urls = static_cast<RecordingUrlOpener &>(quiz->platform().urls()).opened();
        QString done;
        // WhatsApp is reached through an address with its own scheme, the other three through the
        // sharing object, so both recorders are looked at. The size check comes first: it keeps
        // last() off an empty list and keeps an address of an earlier row from counting. If
        // neither recorder grew, done stays empty and the comparison fails.
        if (urls.size() > opened && urls.last().scheme() == "whatsapp")
            done = "whatsapp";
        else if (sharing->calls().size() > calls)
            done = sharing->calls().last();
        QCOMPARE(done, did);
        root.reset();
        quiz->model().setPointsAlreadyCalculated(false);
    }

    // The settings screen's switch, pressed by a screen reader, switches the sound as a tap does.
    void settingsSwitchActionSwitchesTheSound()
    {
        registerViews(*navigator, quiz->viewContext());
        std::unique_ptr<AbstractView> view(navigator->createDetachedAs<AbstractView>(QStringLiteral("SettingsView")));
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(QStringLiteral("SettingsView"))));
        QVERIFY(show(component, {{"view", QVariant::fromValue<QObject *>(view.get())}}));
        ModelLocator *model = &quiz->model();
        // The starting state is read instead of assumed, because the model is shared. The second
        // press at the end brings the sound back to it, so later tests find it unchanged.
        const bool before = model->soundOn();

        QVERIFY(AccessibleTree::press(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"), QAccessibleActionInterface::toggleAction()));
        QCOMPARE(model->soundOn(), !before);
        QCOMPARE(AccessibleTree::find(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"))->state().checked, !before);
        QVERIFY(AccessibleTree::press(window.get(), QAccessible::CheckBox, QStringLiteral("Sound"), QAccessibleActionInterface::toggleAction()));
        QCOMPARE(model->soundOn(), before);
        root.reset();
    }

    // The ranking screen: its controls are named and pressed like a tap, and each row reads as one line.
    void rankingScreenNamesAndPressesItsControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heard"); // what the press did
        // The last column is a word that the test derives from the state after the press, see the
        // chain of checks at its end.
        QTest::newRow("back") << "Zurück" << "left";
        QTest::newRow("copy") << "Code kopieren" << "copied";
        QTest::newRow("leave the group") << "Gruppe verlassen" << "asked";
        // Has to stay the last row: the press stores group 7 as the last used one in the shared
        // model, nothing here takes it back, and a row after it would read as "started".
        QTest::newRow("new game") << "Neues Spiel" << "started";
    }
    void rankingScreenNamesAndPressesItsControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, heard);
        registerViews(*navigator, quiz->viewContext());
        // Lies below the ranking, so that the back button has a screen to return to; "left" is
        // recognised by this screen being active again.
        navigator->pushView("SettingsView");
        navigator->pushView("HighscoreView", {{"id", 7}, {"title", "Klasse 7b"}, {"code", "K7B2QX"}, {"isPlayable", true}, {"quizUid", "someone-else"}});
        auto *view = qobject_cast<HighscoreView *>(navigator->activeView());
        QVERIFY(view);
        // Rank, name and points make up the line that is read: 12400 becomes "1. Anna, 12.400
        // Punkte" with the German thousands separator, and 900 stays without one. The date is not
        // part of it.
        view->highscore()->displayHighscore(HighscoreEntry::toList({{1, "Anna", "01.12.2026", 12400, false, 0}, {2, "Jörg", "02.12.2026", 900, true, 0}}));
        quiz->platform().clock().advance(300);
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf("HighscoreView")));
        QQuickItem *item = show(component, {{"view", QVariant::fromValue<QObject *>(view)}});
        QVERIFY(item);
        item->setSize(window->size());
        QVERIFY2(AccessibleTree::find(window.get(), QAccessible::ListItem, "1. Anna, 12.400 Punkte"), qPrintable(describe(window.get()).join(", ")));
        QVERIFY(AccessibleTree::find(window.get(), QAccessible::ListItem, "2. Jörg, 900 Punkte"));
        // Text left from an earlier row, or from another program on the desktop, would otherwise
        // count as copied.
        QGuiApplication::clipboard()->clear();

        QVERIFY2(AccessibleTree::press(window.get(), QAccessible::Button, name, QAccessibleActionInterface::pressAction()),
                 qPrintable(describe(window.get()).join(", ")));
        // Work that the press handed to the mock clock is run here, before the outcome is read.
        quiz->platform().clock().runDue();
        QString did;
        // The first outcome that fits wins. value(0) gives null when no popup is open, which the
        // cast passes on, so the last check needs no test for an empty list.
        if (quiz->model().lastUsedHighscoreGroupId() == 7)
            did = "started"; // the game itself needs a catalogue, which this quiz does not have
        else if (navigator->activeViewName() == "SettingsView")
            did = "left";
        else if (QGuiApplication::clipboard()->text() == "K7B2QX")
            did = "copied";
        else if (qobject_cast<ConfirmMsg *>(navigator->popups().value(0)))
            did = "asked";
        QCOMPARE(did, heard);
        root.reset();
    }

    // A ranking of 101 rows is one list view whose delegates exist only for the rows in sight; scrolled
    // to its end, the last row can be read.
    void aLongRankingBuildsOnlyTheRowsInSight()
    {
        registerViews(*navigator, quiz->viewContext());
        std::unique_ptr<HighscoreView> view(navigator->createDetachedAs<HighscoreView>("HighscoreView", {{"title", "Ewiger Highscore"}}));
        QList<HighscoreEntry> rows;
        // Each rank has 10 points fewer than the one before: rank 1 gets 199990 and rank 101 gets
        // 198990, the numbers looked for below. Row 50 is the one flagged entry.
        for (int i = 1; i <= 101; ++i)
            rows.append({i, QStringLiteral("Spieler %1").arg(i), "01.12.2026", 200000 - 10 * i, i == 50, 0});
        view->highscore()->displayHighscore(HighscoreEntry::toList(rows));
        quiz->platform().clock().advance(300);
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf("HighscoreView")));
        QQuickItem *item = show(component, {{"view", QVariant::fromValue<QObject *>(view.get())}});
        QVERIFY(item);
        item->setSize(window->size());
        QQuickItem *list = nullptr;
        // The list is recognised by its class name, since the C++ class is in Qt's private
        // headers. If several match, the last one is taken.
        for (QQuickItem *child : item->findChildren<QQuickItem *>())
            if (child->inherits("QQuickListView"))
                list = child;
        QVERIFY(list);
        // The count is that of the model and has to be 101 although few delegates exist; it may
        // take some turns of the event loop to get there.
        QTRY_COMPARE(list->property("count").toInt(), 101);
        // Counts the items inside the list's scrolled content, which may include a few that are
        // not rows, so the number is an upper bound for the delegates. It is -1 without a content
        // item, which fails the check for more than zero.
        const auto built = [list] {
            auto *content = list->property("contentItem").value<QQuickItem *>();
            return content ? int(content->childItems().size()) : -1;
        };
        // The limit of 40 leaves room for rows kept just outside the 640 high window, and is still
        // far below 101.
        QVERIFY2(built() > 0 && built() < 40, qPrintable(QString::number(built())));
        QVERIFY(AccessibleTree::find(window.get(), QAccessible::ListItem, "1. Spieler 1, 199.990 Punkte"));
        QVERIFY(!AccessibleTree::find(window.get(), QAccessible::ListItem, "101. Spieler 101, 198.990 Punkte"));
        // Called by name, as the method is invokable from QML and the class is not available here.
        // The rows at the end are built when the list is next laid out, hence the wait in the next
        // check.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(AccessibleTree::find(window.get(), QAccessible::ListItem, "101. Spieler 101, 198.990 Punkte"));
        // Scrolling must not add up: the rows at the top have to be released when those at the end
        // are built.
        QVERIFY(built() < 40);
        root.reset();
    }

    // The group selection's lines and buttons, pressed by a screen reader, open what a tap opens.
    void groupSelectionPressActionsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        // The visible title of a ranking is the name of its line and is also handed to the screen
        // it opens, which the end of the test checks.
        QTest::newRow("a ranking") << "Beste Spiele der letzten 7d" << "HighscoreView";
        QTest::newRow("create") << "erstellen" << "CreateGroupView";
        QTest::newRow("join") << "beitreten" << "JoinGroupView";
    }
    void groupSelectionPressActionsOpenTheirScreens()
    {
        QFETCH(QString, name);
        QFETCH(QString, opened);
        registerViews(*navigator, quiz->viewContext());
        // Registered after registerViews() so that it takes over the name: the press then leads to
        // a bare view that does no work of its own. The context is copied into the lambda, which
        // is kept and called later.
        navigator->registerView(QStringLiteral("HighscoreView"), QUrl(), [context = quiz->viewContext()] { return new AbstractView(context); });
        navigator->pushView(QStringLiteral("HighscoreGroupSelectView"));
        const QString screen = QStringLiteral("HighscoreGroupSelectView");
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(screen)));
        QVERIFY(show(component, {{"view", QVariant::fromValue(navigator->activeView())}}));
        quiz->platform().clock().advance(300);
        QVERIFY(AccessibleTree::press(window.get(), QAccessible::Button, name, QAccessibleActionInterface::pressAction()));
        // The QML is bound to the selection screen, which the press has just covered; it is
        // deleted before the outcome is checked.
        root.reset();
        QCOMPARE(navigator->activeViewName(), opened);
        // Reaching the right screen is not enough for a ranking, as each line opens the same one;
        // the title in its data shows which line was pressed.
        if (opened == QLatin1String("HighscoreView"))
            QCOMPARE(qobject_cast<AbstractView *>(navigator->activeView())->data().value("title").toString(), name);
    }

    // The back arrows of the group screens, pressed by a screen reader, leave the screen; the create
    // and join buttons send what the field holds.
    void groupScreensPressBackAndSubmit_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heard");
        QTest::newRow("selection back") << "HighscoreGroupSelectView" << "Zurück" << "left";
        QTest::newRow("create back") << "CreateGroupView" << "Zurück" << "left";
        QTest::newRow("join back") << "JoinGroupView" << "Zurück" << "left";
        QTest::newRow("create") << "CreateGroupView" << "erstellen" << "sent";
        QTest::newRow("join") << "JoinGroupView" << "beitreten" << "sent";
    }
    void groupScreensPressBackAndSubmit()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(QString, heard);
        registerViews(*navigator, quiz->viewContext());
        // The model is shared and nothing here clears the id again, so it stays set for the tests
        // that follow.
        quiz->model().setUid(QStringLiteral("u-reader"));
        // The screen that the back arrows have to return to.
        navigator->pushView(QStringLiteral("SettingsView"));
        navigator->pushView(screen);
        auto *view = qobject_cast<AbstractView *>(navigator->activeView());
        // The group selection has no input field, so the cast gives null there and the step is
        // left out. For the two forms the field gets the calls of a real entry in their order:
        // built, focused, typed into, left.
        if (auto *form = qobject_cast<GroupFormView *>(view)) {
            form->field()->built();
            form->field()->focusIn();
            form->field()->setText(QStringLiteral("Stammtisch"));
            form->field()->focusOut();
        }
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf(screen)));
        QQuickItem *item = show(component, {{"view", QVariant::fromValue<QObject *>(view)}});
        QVERIFY(item);
        item->setSize(window->size());
        quiz->platform().clock().advance(300);
        QVERIFY2(AccessibleTree::press(window.get(), QAccessible::Button, name, QAccessibleActionInterface::pressAction()),
                 qPrintable(describe(window.get()).join(", ")));
        QString did;
        // Has to be asked first: once the screen has been left, the view may be gone and must not
        // be touched.
        if (navigator->activeViewName() == QLatin1String("SettingsView"))
            did = "left";
        else if (!view->findChildren<ServiceClient *>().isEmpty())
            did = "sent";
        root.reset();
        QCOMPARE(did, heard);
    }

    // The name entry of a competition: every control is named, and a press does what a tap does.
    void nameEntryNamesAndPressesItsControls_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heard"); // what the press did; empty: a field, which is not pressed
        QTest::newRow("back") << int(QAccessible::Button) << "Zurück" << "left";
        QTest::newRow("cancel") << int(QAccessible::Button) << "Abbrechen" << "left";
        // No name is entered in this test, so OK does not save anything but shakes the name field.
        QTest::newRow("OK") << int(QAccessible::Button) << "OK, Punkte speichern" << "shaken";
        QTest::newRow("info") << int(QAccessible::Button) << "Infos zum Gewinnspiel" << "page opened";
        QTest::newRow("open the groups") << int(QAccessible::Button) << "Liste öffnen" << "list open";
        // An empty last column marks a control that is looked for by role and name but not
        // pressed.
        QTest::newRow("group") << int(QAccessible::ComboBox) << "Highscore-Gruppe" << "";
        QTest::newRow("name") << int(QAccessible::EditableText) << "Benutzername" << "";
        QTest::newRow("address") << int(QAccessible::EditableText) << "E-Mail-Adresse" << "";
    }
    void nameEntryNamesAndPressesItsControls()
    {
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, heard);
        registerViews(*navigator, quiz->viewContext());
        // Replaces the real home screen by a bare view. Leaving the name entry leads there and not
        // to the settings screen below it.
        navigator->registerView(QStringLiteral("HomeView"), QUrl(), [context = quiz->viewContext()] { return new AbstractView(context); });
        HighscoreGroupRecord summer;
        summer.id = 11;
        summer.title = QStringLiteral("Sommer-Gewinnspiel");
        summer.isCompetition = true;
        summer.isPlayable = true;
        const QList<HighscoreGroupRecord> before = quiz->model().highscoreGroupsList();
        // The competition is put first in the shared model's list while the screen is created, and
        // the old list is set again right after it, so that later tests do not find the extra
        // group.
        quiz->model().setHighscoreGroupsList(QList<HighscoreGroupRecord>{summer} + before);
        navigator->pushView(QStringLiteral("SettingsView"));
        navigator->pushView(QStringLiteral("EnterNameView"));
        quiz->model().setHighscoreGroupsList(before);
        auto *view = qobject_cast<EnterNameView *>(navigator->activeView());
        QVERIFY(view);
        QQmlComponent component(engine.get(), kitFile(navigator->qmlSourceOf("EnterNameView")));
        QQuickItem *item = show(component, {{"view", QVariant::fromValue<QObject *>(view)}});
        QVERIFY(item);
        item->setSize(window->size());
        QVERIFY2(AccessibleTree::find(window.get(), QAccessible::Role(role), name), qPrintable(describe(window.get()).join(", ")));
        // Rows for fields end here: being found was the whole check.
        if (heard.isEmpty()) {
            root.reset();
            return;
        }
        const auto &urls = static_cast<RecordingUrlOpener &>(quiz->platform().urls()).opened();
        const qsizetype urlsBefore = urls.size();
        QVERIFY(AccessibleTree::press(window.get(), QAccessible::Role(role), name, QAccessibleActionInterface::pressAction()));
        QString did;
        // Leaving comes first, as the later checks read the view, which may be gone by then.
        if (navigator->activeViewName() == "HomeView")
            did = "left";
        else if (view->usernameShake()->shakes() == 1)
            did = "shaken";
        else if (urls.size() == urlsBefore + 1 && urls.last() == QUrl("http://127.0.0.1:1/gewinnspiel"))
            did = "page opened";
        else if (view->dropDownList()->isOpen())
            did = "list open";
        root.reset();
        QCOMPARE(did, heard);
    }

    // The app's window while the start-up image is up: the home screen built under it and a dialog
    // opened on it are neither drawn nor in the tree; once the image has gone, both are. (Starts the
    // application object on the case's quiz, so it comes last.)
    void theStartUpImageIsAloneUntilItHasGone()
    {
        // Declared before the engine and the window, so it is destroyed after both, and the QML
        // can use the application object up to its own end.
        QuizMain app(quiz->services());
        QQmlEngine mainEngine; // its App is this application object
        QmlShell::prepare(mainEngine, quiz->loader());
        // Loaded from the app's resources, unlike the screens and dialogs of the other tests,
        // which come from the source tree.
        QQmlComponent component(&mainEngine, QUrl(QStringLiteral("qrc:/Quiz/qml/Main.qml")));
        std::unique_ptr<QObject> mainWindow(component.create());
        auto *shown = qobject_cast<QQuickWindow *>(mainWindow.get());
        QVERIFY2(shown, qPrintable(component.errorString()));
        app.start({});
        auto *home = qobject_cast<HomeView *>(app.navigator()->activeView());
        QVERIFY(home);
        QTRY_VERIFY(quiz->model().updateDone()); // the update step failed at once
        // The home screen is the parent and so the owner; the dialog must not be put into the
        // member that holds the other tests' dialogs, or it would have two owners.
        auto *alert = new AlertMsg(home);
        alert->setTitle(QStringLiteral("Hinweis"));
        alert->setMessage(QStringLiteral("Keine Verbindung zum Server."));
        alert->open(app.navigator());
        // Gives the window the chance to build the home screen and the dialog, so that their
        // absence below means hidden and not merely late.
        QCoreApplication::processEvents();
        // The image goes after 2000 ms of mock time. At 1999 it has to be up still, and the single
        // millisecond added further down has to end it, which pins the limit from both sides.
        quiz->platform().clock().advance(1999);
        QVERIFY(app.splashVisible());
        const QStringList covered = describe(shown);
        QVERIFY2(!covered.contains(QStringLiteral("Button:Neues Spiel")), qPrintable(covered.join(", ")));
        QVERIFY2(!covered.contains(QStringLiteral("StaticText:Keine Verbindung zum Server.")), qPrintable(covered.join(", ")));
        quiz->platform().clock().advance(1);
        // The hiding is a matter of the clock, but the tree may follow some turns of the event
        // loop later, so this check waits.
        QTRY_VERIFY(AccessibleTree::find(shown, QAccessible::Button, QStringLiteral("Neues Spiel")));
        QVERIFY2(describe(shown).contains(QStringLiteral("StaticText:Keine Verbindung zum Server.")), qPrintable(describe(shown).join(", ")));
        alert->close();
    }

private:
    // Returns a new dialog without a parent, which the caller has to own.
    static AbstractMsg *makeDialog(const QString &kind)
    {
        if (kind == QLatin1String("confirm")) {
            auto *msg = new ConfirmMsg;
            msg->setTitle(QStringLiteral("Spiel abbrechen"));
            msg->setMessage(QStringLiteral("Möchten Sie das Spiel wirklich abbrechen?"));
            msg->setOkLabel(QStringLiteral("Ja"));
            msg->setCancelLabel(QStringLiteral("Nein"));
            return msg;
        }
        if (kind == QLatin1String("alert")) {
            // The button's label is left at its default, which the tests expect to be "OK"; the
            // same goes for the joker and the input dialog, whose second button defaults to
            // "Abbrechen".
            auto *msg = new AlertMsg;
            msg->setTitle(QStringLiteral("Hinweis"));
            msg->setMessage(QStringLiteral("Keine Verbindung zum Server."));
            return msg;
        }
        if (kind == QLatin1String("notice")) {
            auto *msg = new AlertMsg;
            msg->setTitle(QStringLiteral("Hinweis"));
            msg->setMessage(QStringLiteral("Der Code wurde kopiert."));
            // The one difference to the alert above: without its button the dialog can be left by
            // the cross.
            msg->setButtonVisible(false);
            return msg;
        }
        if (kind == QLatin1String("joker")) {
            auto *msg = new JokerMsg;
            msg->setTitle(QStringLiteral("Telefonjoker"));
            msg->setMessage(QStringLiteral("Ich würde B sagen."));
            return msg;
        }
        // Reached for "input" and also for any kind not known above, so a misspelt kind in a data
        // row gives an input dialog and no error.
        auto *msg = new InputDialog;
        msg->setTitle(QStringLiteral("Dein Name"));
        msg->setMessage(QStringLiteral("Unter welchem Namen möchtest du spielen?"));
        return msg;
    }
    static void setCallbacks(AbstractMsg *msg, QStringList &calls)
    {
        // Each dialog class has callbacks with its own pointer type, so there is no common way to
        // set them. A dialog of a class not listed would get none, and its presses would leave the
        // list empty.
        if (auto *confirm = qobject_cast<ConfirmMsg *>(msg)) {
            confirm->setOkCallback([&calls](ConfirmMsg *) { calls.append(QStringLiteral("ok")); });
            confirm->setCancelCallback([&calls](ConfirmMsg *) { calls.append(QStringLiteral("cancel")); });
        } else if (auto *input = qobject_cast<InputDialog *>(msg)) {
            input->setOkCallback([&calls](InputDialog *) { calls.append(QStringLiteral("ok")); });
            input->setCancelCallback([&calls](InputDialog *) { calls.append(QStringLiteral("cancel")); });
        } else if (auto *alert = qobject_cast<AlertMsg *>(msg)) {
            // Alert and joker have a single button, so there is no cancel callback to set.
            alert->setOkCallback([&calls](AlertMsg *) { calls.append(QStringLiteral("ok")); });
        } else if (auto *joker = qobject_cast<JokerMsg *>(msg)) {
            joker->setOkCallback([&calls](JokerMsg *) { calls.append(QStringLiteral("ok")); });
        }
    }
};

// Supplies main() and runs the private slots in the order of their declaration, on which the place
// of the start-up test at the end depends. The moc file has to be included because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
