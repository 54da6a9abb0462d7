#include "TestQuiz.h"

#include "component/ConfirmMsg.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "views/AbstractView.h"

#include <QPointer>
#include <QTest>

namespace {
// A screen that counts how often it was built and was shown, and ticks while it is on top.
class CountingView : public AbstractView
{
public:
    static inline int built = 0;
    int ticks = 0;
    int shown = 0;
    void viewShown() override { ++shown; }
    explicit CountingView(const ViewContext &context)
        : AbstractView(context)
    {
        ++built;
        auto *timer = new ClockTimer(platform().clock(), this);
        timer->setInterval(500);
        connect(timer, &ClockTimer::timeout, this, [this] { ++ticks; });
        timer->start();
    }
};

// A screen that opens a modal dialog of its own as soon as it is shown.
class AskingView : public AbstractView
{
public:
    using AbstractView::AbstractView;
    // Turns null by itself when the dialog is destroyed, which lets a case check for destruction
    // without touching a dead object.
    QPointer<ConfirmMsg> dialog;
    void viewShown() override
    {
        dialog = new ConfirmMsg(this);
        dialog->open(navigator());
    }
};
} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestQuiz> quiz;
    // Declared after quiz and therefore destroyed before it, the same order that cleanup() keeps.
    std::unique_ptr<ViewNavigator> navigator;

private slots:
    void init()
    {
        quiz = std::make_unique<TestQuiz>();
        quiz->writeProperties("appName=Test\n");
        navigator = std::make_unique<ViewNavigator>();
        // The factories run long after init() has returned, so they capture this context by value;
        // a reference would dangle.
        const ViewContext context = quiz->viewContext();
        for (const char *name : {"First", "Second", "Third"})
            navigator->registerView(QLatin1String(name), QUrl(), [context] { return new CountingView(context); });
        navigator->registerView(QStringLiteral("Asking"), QUrl(), [context] { return new AskingView(context); });
        CountingView::built = 0;
    }
    void cleanup()
    {
        // The screens work with a context taken from quiz, so the navigator and its screens go
        // first.
        navigator.reset();
        quiz.reset();
    }

    void onlyTheTopScreenExistsAndACoveredOneIsRebuiltFromItsEntry()
    {
        navigator->pushView("First", {{"n", 1}});
        QPointer<AbstractView> first = qobject_cast<AbstractView *>(navigator->activeView());
        navigator->pushView("Second", {{"n", 2}});
        navigator->transitionFinished();
        QVERIFY(first); // still drawn while it fades out
        QCOMPARE(qobject_cast<AbstractView *>(navigator->activeView())->data().value("n"), 2);

        navigator->popView();
        navigator->transitionFinished();
        QVERIFY(!first);
        QCOMPARE(navigator->activeViewName(), "First");
        QCOMPARE(qobject_cast<AbstractView *>(navigator->activeView())->data().value("n"), 1);
        // Three builds: First, Second, and First again after the pop. Registering builds nothing,
        // and the entry kept n = 1 for the rebuilt screen.
        QCOMPARE(CountingView::built, 3);
        QCOMPARE(qobject_cast<AbstractView *>(navigator->activeView())->state(), "phone");
    }

    void popKeepsTheFirstScreenAndPopToFirstDropsTheRest()
    {
        navigator->pushView("First");
        // With a single entry on the stack a pop does nothing, so depth stays 1 instead of falling
        // to 0.
        navigator->popView();
        QCOMPARE(navigator->depth(), 1);
        navigator->pushView("Second");
        navigator->pushView("Third");
        navigator->popToFirstView();
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->activeViewName(), "First");
    }

    // A screen opened while the top is announced (as the home screen whose layout, built on the
    // announcement, opens the join screen): its announcement follows, not inside the first, and it is
    // shown once.
    void aScreenOpenedWhileTheTopIsAnnouncedIsAnnouncedAfter()
    {
        int depth = 0;
        int deepest = 0;
        QStringList announced;
        connect(navigator.get(), &ViewNavigator::activeViewChanged, this, [&] {
            deepest = std::max(deepest, ++depth);
            announced << navigator->activeViewName();
            if (navigator->activeViewName() == QLatin1String("First"))
                navigator->pushView("Second");
            --depth;
        });
        navigator->pushView("First");
        QCOMPARE(deepest, 1);
        QCOMPARE(announced, (QStringList{"First", "Second"}));
        QCOMPARE(navigator->activeViewName(), "Second");
        QCOMPARE(static_cast<CountingView *>(navigator->activeView())->shown, 1);
    }

    void unknownScreenIsIgnored()
    {
        navigator->pushView("First");
        // Has to be announced before the push that logs it; the case also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "navigator: no screen named Nowhere");
        navigator->pushView("Nowhere");
        QCOMPARE(navigator->depth(), 1);
    }

    void aLeavingScreenStopsTicking()
    {
        navigator->pushView("First");
        auto *first = static_cast<CountingView *>(navigator->activeView());
        // 1000 ms at an interval of 500 ms gives two ticks.
        quiz->platform().clock().advance(1000);
        QCOMPARE(first->ticks, 2);
        navigator->pushView("Second");
        // Still drawable during the fade, but its timers no longer run.
        quiz->platform().clock().advance(1000);
        // A running timer would have brought this to 4. The pointer is a raw one, so the case
        // relies on the leaving screen still existing here.
        QCOMPARE(first->ticks, 2);
    }

    // The navigator goes after its screens, and their dialogs with them, whatever is open.
    void theNavigatorGoesWithDialogsOpen_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("on the first screen") << 1;
        QTest::newRow("on a later screen") << 2;
        QTest::newRow("behind a leaving screen") << 3;
    }
    void theNavigatorGoesWithDialogsOpen()
    {
        QFETCH(int, depth);
        navigator->pushView(depth == 1 ? "Asking" : "First");
        if (depth >= 2)
            navigator->pushView("Asking");
        // The dialog is opened in viewShown(), so this relies on pushView() having shown the
        // screen before it returns.
        QPointer<ConfirmMsg> dialog = static_cast<AskingView *>(navigator->activeView())->dialog;
        if (depth == 3) {
            // Only clears the screen's own pointer; the dialog stays open and the local pointer
            // goes on watching it.
            static_cast<AskingView *>(navigator->activeView())->dialog = nullptr;
            navigator->pushView("Asking"); // the one below is still drawn while fading out
        }
        QVERIFY(navigator->modalPopupOpen());
        // The later reset in cleanup() then finds an empty pointer and does nothing.
        navigator.reset();
        QVERIFY(!dialog);
    }

    // A screen that leaves the stack closes its pop-ups, modal or not.
    void aLeavingScreenClosesItsDialogs()
    {
        navigator->pushView("First");
        navigator->pushView("Asking");
        QPointer<ConfirmMsg> dialog = static_cast<AskingView *>(navigator->activeView())->dialog;
        QVERIFY(dialog && dialog->isOpen());
        navigator->popView();
        // Closing and destroying are both accepted, since the screen may already have taken its
        // dialog with it.
        QVERIFY(!dialog || !dialog->isOpen());
        QVERIFY(navigator->popups().isEmpty());
        QVERIFY(!navigator->modalPopupOpen());
    }

    void popupsAreListedUntilRemovedOrDestroyed()
    {
        // The two objects leave the list by different ways: this one through removePopup(), the
        // other by being deleted while still listed.
        QObject modal;
        auto *plain = new QObject;
        navigator->addPopup(&modal, true);
        navigator->addPopup(plain, false);
        QCOMPARE(navigator->popups().size(), 2);
        QVERIFY(navigator->modalPopupOpen());
        navigator->removePopup(&modal);
        QVERIFY(!navigator->modalPopupOpen());
        delete plain;
        QVERIFY(navigator->popups().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
