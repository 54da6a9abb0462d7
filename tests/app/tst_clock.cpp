/*
 * Runs a Clock on mock time, so timers fire only while a test advances it and each expected moment
 * is an exact number. Every test gets a new Platform whose clock stands at 1000, the base of the
 * absolute times compared below. The handlers count or log their calls, and the tests hold that
 * against the time advanced.
 */
#include "platform/ClockTimer.h"
#include "platform/Platform.h"

#include <QTest>

class TestClock : public QObject
{
    Q_OBJECT
    std::unique_ptr<Platform> m_platform;

private slots:
    void init()
    {
        m_platform = std::make_unique<Platform>();
        m_platform->clock().setMockTime(1000);
    }

    void firesTimersInOrderOfDueTimeAtTheirOwnTime()
    {
        QList<std::pair<QString, qint64>> fired;
        Clock &clock = m_platform->clock();
        QObject context;
        clock.singleShot(300, &context, [&] { fired.append({"late", clock.now()}); });
        clock.singleShot(100, &context, [&] {
            fired.append({"early", clock.now()});
            // Work scheduled from a handler inside the advanced window fires in the same advance.
            clock.singleShot(50, &context, [&] { fired.append({"chained", clock.now()}); });
        });
        clock.singleShot(100, &context, [&] { fired.append({"tie", clock.now()}); });
        // 1000 + 299 = 1299 stops one short of the timer due at 1300. The two due at 1100 run in
        // the order they were scheduled, and the one added at 1100 is due at 1150.
        clock.advance(299);
        QCOMPARE(fired, (QList<std::pair<QString, qint64>>{{"early", 1100}, {"tie", 1100}, {"chained", 1150}}));
        QCOMPARE(clock.now(), 1299);
        clock.advance(1);
        QCOMPARE(fired.last(), (std::pair<QString, qint64>{"late", 1300}));
    }

    void repeatingTimerCanStopItselfAndNeverFiresAfterDestruction()
    {
        auto *timer = new ClockTimer(m_platform->clock());
        timer->setInterval(500);
        int ticks = 0;
        connect(timer, &ClockTimer::timeout, timer, [&] {
            if (++ticks == 3)
                timer->stop();
        });
        timer->start();
        m_platform->clock().advance(5000);
        QCOMPARE(ticks, 3);
        timer->start();
        m_platform->clock().advance(500);
        QCOMPARE(ticks, 4);
        // The timer is running again here, so its destruction has to take the pending entry out of
        // the clock.
        delete timer;
        m_platform->clock().advance(5000);
        QCOMPARE(ticks, 4);
        QCOMPARE(m_platform->clock().pendingTimers(), 0);
    }

    void workOfADestroyedContextIsDropped()
    {
        int runs = 0;
        auto *context = new QObject;
        m_platform->clock().nextFrame(context, [&] { ++runs; });
        m_platform->clock().singleShot(10, context, [&] { ++runs; });
        delete context;
        m_platform->clock().advance(100);
        QCOMPARE(runs, 0);
    }

    void settingTheClockBackFiresNothing()
    {
        int runs = 0;
        QObject context;
        m_platform->clock().singleShot(100, &context, [&] { ++runs; });
        m_platform->clock().setMockTime(500);
        QCOMPARE(m_platform->clock().now(), 500);
        // The due time stays at 1000 + 100 = 1100 although the clock went back: 500 + 550 = 1050
        // is too early, 50 more reaches it.
        m_platform->clock().advance(550);
        QCOMPARE(runs, 0);
        m_platform->clock().advance(50);
        QCOMPARE(runs, 1);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
