#pragma once

#include "platform/ClockTimer.h"

#include <QObject>

#include <functional>
#include <queue>

// Adds an amount to a total in visible steps: every millisecond one 250th of the amount (rounded up),
// and at the end exactly the amount, then calls the caller's callback. A count-up asked for while
// another runs waits for it, so no points are lost.
class PointsCountUp : public QObject
{
    Q_OBJECT
public:
    static constexpr int STEPS = 250;
    static constexpr int TICK_MS = 1;

    // clock must outlive the count-up.
    PointsCountUp(Clock &clock, std::function<int()> readTotal, std::function<void(int)> writeTotal, QObject *parent = nullptr);

    void start(int amount, std::function<void()> done = {});
    // Drops the running and the waiting count-ups without calling their callbacks.
    void cancel();
    // Ends the running and the waiting count-ups at once: the total gets their whole amounts; their
    // callbacks are not called.
    void finish();
    bool isRunning() const { return m_timer.isActive(); }

private:
    struct Request {
        int amount;
        std::function<void()> done;
    };
    void begin(Request request);
    void tick();

    std::function<int()> m_readTotal;
    std::function<void(int)> m_writeTotal;
    ClockTimer m_timer;
    std::queue<Request> m_waiting;
    Request m_current{0, {}};
    int m_remaining = 0;
    int m_totalBefore = 0;
    int m_step = 0;
};
