#include "TestQuiz.h"
#include "AbstractMain.h"
#include "QmlShell.h"
#include "component/OrvoInput.h"
#include "data/ModelLocator.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"
#include "platform/SoftKeyboard.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"
#include "views/EnterNameView.h"
#include "views/ViewRegistration.h"

#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Runs on a virtual display of its own, of the window's size, with Qt's virtual keyboard as the input
// method (see CMakeLists.txt).
namespace {
const QSize WINDOW(1024, 768); // the tablet turned sideways

// The first item under root whose property name holds value.
QQuickItem *itemWith(QQuickItem *root, const char *name, const QVariant &value)
{
    for (QQuickItem *child : root->findChildren<QQuickItem *>())
        if (child->property(name) == value)
            return child;
    return nullptr;
}

QRectF inWindow(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
} // namespace

// The soft keyboard facility: the shift that keeps a control above the keyboard, which fields the
// keyboard reports, and the input method's keyboard over a drawn name entry.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    // The test ends as the app does: its event loop returns. The virtual keyboard takes its window down
    // then, while the connection to the display is still open.
    void cleanupTestCase()
    {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QCoreApplication::exec();
    }

    void shiftKeepsTheControlAboveTheKeyboard_data()
    {
        QTest::addColumn<double>("y"); // top of the control
        QTest::addColumn<double>("h"); // its height
        QTest::addColumn<double>("k"); // top edge of the keyboard
        QTest::addColumn<double>("shift");
        // The bottom is at 500 + 40 = 540, which is 60 below the edge at 480.
        QTest::newRow("covered by 60") << 500.0 << 40.0 << 480.0 << 60.0;
        QTest::newRow("bottom on the edge") << 440.0 << 40.0 << 480.0 << 0.0;
        QTest::newRow("covered by 1") << 441.0 << 40.0 << 480.0 << 1.0;
        QTest::newRow("above the keyboard") << 200.0 << 40.0 << 480.0 << 0.0;
        // A top edge of 0 means no known position, so the 540 overlap is not used.
        QTest::newRow("edge unknown") << 500.0 << 40.0 << 0.0 << 0.0;
        // The overlap is 100 + 400 - 300 = 200, but moving by more than 100 would push the
        // control's top off the screen.
        QTest::newRow("capped at the control's top") << 100.0 << 400.0 << 300.0 << 100.0;
        QTest::newRow("control at the very top") << 0.0 << 400.0 << 300.0 << 0.0;
        // Capping the overlap of 80 at y would give -20; the shift must not go negative.
        QTest::newRow("control above the screen") << -20.0 << 400.0 << 300.0 << 0.0;
    }
    void shiftKeepsTheControlAboveTheKeyboard()
    {
        QFETCH(double, y);
        QFETCH(double, h);
        QFETCH(double, k);
        QFETCH(double, shift);
        QCOMPARE(SoftKeyboard::shiftFor(y, h, k), shift);
    }

    void onlyWatchedFieldsAreReported()
    {
        Platform platform;
        platform.setSoftKeyboard(std::make_unique<ScriptedSoftKeyboard>());
        // The cast holds only because the line above installed this type; the spies must attach
        // after that swap.
        auto &keyboard = static_cast<ScriptedSoftKeyboard &>(platform.keyboard());
        QSignalSpy opened(&keyboard, &SoftKeyboard::opened);
        QSignalSpy closed(&keyboard, &SoftKeyboard::closed);
        QObject name;
        QObject other;
        auto email = std::make_unique<QObject>();
        keyboard.watch(&name);
        // Watching twice must still give one report per opening.
        keyboard.watch(&name);
        keyboard.watch(email.get());

        QVERIFY(keyboard.open(&name, 412));
        QVERIFY(!keyboard.open(&other, 412));
        QVERIFY(keyboard.close(&name));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().value(1).toDouble(), 412.0);
        QCOMPARE(closed.size(), 1);

        // Kept only as an address to look up, since the field is destroyed next.
        QObject *gone = email.get();
        email.reset();
        QVERIFY(!keyboard.isWatched(gone));
        QVERIFY(!keyboard.open(gone, 300));
        QCOMPARE(opened.size(), 1);
    }

    // The name entry that asks for the address too, drawn in the window of a tablet turned sideways,
    // under the platform's own keyboard: a tap on a field brings up the virtual keyboard over the
    // window's lower part, OK among it, and the screen moves up until OK ends on the keyboard's top; it
    // stays so while the focus goes to the other field, and comes back when the focus leaves both and
    // the keyboard closes.
    void okStaysAboveTheInputMethodsKeyboard()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        TestQuiz quiz;
        quiz.installSampleQuiz();
        QFile props(quiz.appDir() + QStringLiteral("/assets/properties.props"));
        QVERIFY(props.open(QIODevice::ReadOnly));
        quiz.writeProperties(props.readAll().replace("alwaysRequestEmailEnabled=false", "alwaysRequestEmailEnabled=true"));
        DeviceInfo &device = quiz.platform().device();
        device.setScreenResolution(WINDOW);
        device.setScreenDpi(132);
        device.setStageSize(WINDOW);
        quiz.model().setRuntimeDPI(device.dpiClass());
        quiz.loader().setTablet(true);
        quiz.model().detectDevice();
        AbstractMain main(quiz.services());
        registerViews(*main.navigator(), quiz.viewContext());
        QQmlEngine engine;
        QmlShell::prepare(engine, quiz.loader());
        quiz.model().setPoints(23870);
        std::unique_ptr<EnterNameView> view(main.navigator()->createDetachedAs<EnterNameView>("EnterNameView"));
        view->viewShown();
        view->setState(QStringLiteral("tablet"));
        QVERIFY(view->emailVisible());

        QQuickWindow window;
        window.resize(WINDOW);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QQmlComponent component(&engine, main.navigator()->qmlSourceOf(QStringLiteral("EnterNameView")));
        std::unique_ptr<QObject> built(component.createWithInitialProperties({{"view", QVariant::fromValue<QObject *>(view.get())}}));
        auto *screen = qobject_cast<QQuickItem *>(built.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(window.contentItem());
        screen->setSize(window.size());
        QQuickItem *name = itemWith(screen, "field", QVariant::fromValue(view->usernameField()));
        QQuickItem *email = itemWith(screen, "field", QVariant::fromValue(view->emailField()));
        QQuickItem *ok = itemWith(screen, "text", QStringLiteral("OK"));
        QVERIFY(name && email && ok);
        QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
        window.update();
        QVERIFY(drawn.wait()); // laid out and drawn once
        const QRectF okAtRest = inWindow(ok);

        QInputMethod *method = QGuiApplication::inputMethod();
        QTest::mouseClick(&window, Qt::LeftButton, {}, inWindow(name).center().toPoint());
        QVERIFY(name->hasActiveFocus());
        QTRY_VERIFY(method->isVisible() && !method->keyboardRectangle().isEmpty() && !method->isAnimating());
        const QRectF keyboard = method->keyboardRectangle();
        // The keyboard covers the window's lower part, OK among it.
        QCOMPARE(keyboard.bottom(), double(WINDOW.height()));
        QVERIFY2(keyboard.top() < okAtRest.bottom(), qPrintable(QStringLiteral("keyboard from %1, OK at rest to %2").arg(keyboard.top()).arg(okAtRest.bottom())));
        QCOMPARE(inWindow(ok).bottom(), keyboard.top());

        QTest::mouseClick(&window, Qt::LeftButton, {}, inWindow(email).center().toPoint());
        QVERIFY(email->hasActiveFocus());
        QVERIFY(method->isVisible());
        QCOMPARE(inWindow(ok).bottom(), keyboard.top());

        screen->forceActiveFocus();
        QTRY_VERIFY(!method->isVisible());
        QCOMPARE(inWindow(ok), okAtRest);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
