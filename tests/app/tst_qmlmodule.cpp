#include "TestQuiz.h"

#include "QmlShell.h"
#include "QuizMain.h"
#include "component/AlertMsg.h"
#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {
// The object a QML document built on its own engine reads from a Quiz.Core singleton; null on an error.
QObject *readSingleton(QQmlEngine &engine, const QByteArray &name)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Quiz.Core\nQtObject { property QtObject shared: " + name + " }", QUrl());
    std::unique_ptr<QObject> document(component.create());
    if (!document) {
        qWarning() << component.errors();
        return nullptr;
    }
    return document->property("shared").value<QObject *>();
}

// Whether an item below item (on screen, not in the object tree) draws the dialog.
bool drawsPopup(QQuickItem *item, QObject *popup)
{
    if (item->property("popup").value<QObject *>() == popup)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return drawsPopup(child, popup); });
}
// The app's main window on engine, with every QML warning but those about the start-up images (resources
// of the app's executable, not of a test) collected in warnings; null when it cannot be built.
std::unique_ptr<QObject> createMainWindow(QQmlEngine &engine, PropertyFileLoader &loader, QStringList &warnings)
{
    QmlShell::prepare(engine, loader);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&warnings](const QList<QQmlError> &list) {
        for (const QQmlError &warning : list)
            if (!warning.toString().contains("qrc:/splash/"))
                warnings.append(warning.toString());
    });
    QQmlComponent window(&engine, QUrl("qrc:/Quiz/qml/Main.qml"));
    std::unique_ptr<QObject> root(window.create());
    if (!root)
        qWarning() << window.errorString();
    return root;
}
} // namespace

class TestQmlModule : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;

private slots:
    void init() { quiz = std::make_unique<TestQuiz>(); }
    void cleanup() { quiz.reset(); }

    // QML sees the app's shared objects themselves, and an engine going away leaves them to C++.
    void sharedInstancesOutliveEveryEngine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("game model") << QByteArray("ModelLocator");
        QTest::newRow("property loader") << QByteArray("PropertyFileLoader");
        QTest::newRow("application object") << QByteArray("App");
    }
    void sharedInstancesOutliveEveryEngine()
    {
        QFETCH(QByteArray, name);
        QuizMain main(quiz->services());
        QObject *expected = name == "App" ? static_cast<QObject *>(&main)
            : name == "ModelLocator"      ? static_cast<QObject *>(&quiz->model())
                                          : static_cast<QObject *>(&quiz->loader());
        QPointer<QObject> shared;
        {
            QQmlEngine engine;
            shared = readSingleton(engine, name);
            QCOMPARE(shared.data(), expected);
        }
        QVERIFY2(shared, "the engine deleted a shared instance");
        QQmlEngine second;
        QCOMPARE(readSingleton(second, name), expected);
    }

    // Screens, dialogs and slots come from C++ only; QML that tries to build one gets the reason.
    void coreObjectsAreNotCreatableInQml_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("reason");
        QTest::newRow("screen") << QByteArray("AbstractView") << "screens are built by the navigator";
        QTest::newRow("game screen") << QByteArray("GameView") << "screens are built by the navigator";
        QTest::newRow("dialog") << QByteArray("AbstractMsg") << "dialogs are opened by screens";
        QTest::newRow("image slot") << QByteArray("ImageSlot") << "slots belong to the property loader";
    }
    void coreObjectsAreNotCreatableInQml()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, reason);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Quiz.Core\n" + type + " {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains(reason), qPrintable(component.errorString()));
    }

    // The main window draws each dialog opened on the app's navigator once the start-up image has gone,
    // with that dialog's texts.
    void theMainWindowShowsAnOpenDialog()
    {
        QuizMain main(quiz->services());
        QQmlEngine engine;
        QStringList warnings;
        std::unique_ptr<QObject> root = createMainWindow(engine, quiz->loader(), warnings);
        QVERIFY(root);
        main.start({});
        quiz->platform().clock().advance(2000); // the start-up image has gone

        auto *msg = new AlertMsg;
        msg->setTitle("Hinweis");
        msg->open(main.navigator());
        const auto shown = [&] { return drawsPopup(qobject_cast<QQuickWindow *>(root.get())->contentItem(), msg); };
        QVERIFY(shown());
        msg->close();
        QVERIFY(!shown());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Screens that leave while an earlier one is still fading out (back to the first screen and on to
    // another one at once, as a ranking does) keep their objects until their drawing is gone: no binding
    // of a leaving screen reads a screen that no longer exists.
    void leavingScreensOutliveTheirDrawing()
    {
        QuizMain main(quiz->services());
        QQmlEngine engine;
        QStringList warnings;
        std::unique_ptr<QObject> root = createMainWindow(engine, quiz->loader(), warnings);
        QVERIFY(root);

        ViewNavigator &navigator = *main.navigator();
        navigator.pushView("AboutView");
        navigator.pushView("ImpressumView");
        navigator.popToFirstView();
        navigator.pushView("SettingsView");
        navigator.popView();
        const auto settled = [&] {
            const QList<QQuickItem *> screens = qobject_cast<QQuickWindow *>(root.get())->contentItem()->findChildren<QQuickItem *>();
            return std::none_of(screens.begin(), screens.end(), [](QQuickItem *item) { return item->property("busy").toBool(); });
        };
        QTRY_VERIFY(settled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QCOMPARE(navigator.activeViewName(), "AboutView");
    }

    // A cold start through an invitation link: the first home screen opens the join screen while the
    // window is still building its drawing, and the window then draws the join screen.
    void aColdStartThroughALinkDrawsTheJoinScreen()
    {
        QuizMain main(quiz->services());
        QQmlEngine engine;
        QStringList warnings;
        std::unique_ptr<QObject> root = createMainWindow(engine, quiz->loader(), warnings);
        QVERIFY(root);
        main.start({"allgemeinquiz://data?code=K7XP4Q"});
        ViewNavigator &navigator = *main.navigator();
        QCOMPARE(navigator.activeViewName(), "JoinGroupView");
        quiz->platform().clock().advance(2000); // the start-up image has gone
        const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
        const auto found = std::find_if(items.begin(), items.end(), [](QQuickItem *item) { return item->inherits("QQuickStackView"); });
        QVERIFY(found != items.end());
        QQuickItem *stack = *found;
        const auto drawn = [stack] {
            const auto *item = stack->property("currentItem").value<QQuickItem *>();
            return item ? item->property("view").value<QObject *>() : nullptr;
        };
        QTRY_COMPARE(drawn(), navigator.activeView());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A test loads the app's QML files without the app: a skin from the Quiz module draws its text.
    void theAppsQmlLoadsInATest()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl("qrc:/Quiz/qml/skins/BigButtonSkin.qml"));
        std::unique_ptr<QObject> button(component.createWithInitialProperties({{"text", "Neues Spiel"}}));
        QVERIFY2(button, qPrintable(component.errorString()));
        QCOMPARE(button->property("text").toString(), "Neues Spiel");
        QVERIFY(qobject_cast<QQuickItem *>(button.get())->implicitWidth() > 0);
    }
};

QTEST_MAIN(TestQmlModule)
#include "tst_qmlmodule.moc"
