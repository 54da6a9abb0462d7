#pragma once

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <map>
#include <utility>

class ClockTimer;

// The one source of time of the app. Every timer and every reading of the wall clock goes through it,
// so that tests can switch to mock time and advance it exactly.
//
// In real time, now() is the system clock and timers are driven by Qt's event loop.
// In mock time, now() only moves through setMockTime() and advance(); advance() fires every timer that
// falls due on the way, in order of due time (ties in order of starting), each at its own due time.
class Clock : public QObject
{
    Q_OBJECT
public:
    explicit Clock(QObject *parent = nullptr);

    // Milliseconds since 1970-01-01 UTC.
    qint64 now() const;

    bool isMock() const { return m_mock; }
    // Switches to mock time at the given instant; may also be used to set the mock clock back or forth
    // without firing timers (a wall clock that the user changes).
    void setMockTime(qint64 msSinceEpoch);
    // Moves mock time forward by ms, firing due timers. Does nothing in real time.
    void advance(qint64 ms);
    // Fires the timers that are due now (zero-delay work such as "next frame"), in mock time.
    void runDue() { advance(0); }
    // Number of mock timers waiting to fire.
    int pendingTimers() const { return int(m_queue.size()); }

    // Runs fn once on the next frame, unless context is destroyed first.
    void nextFrame(QObject *context, std::function<void()> fn);
    // Runs fn once after ms milliseconds, unless context is destroyed first.
    void singleShot(qint64 ms, QObject *context, std::function<void()> fn);

private:
    friend class ClockTimer;
    using Key = std::pair<qint64, quint64>; // due time, order of scheduling
    Key schedule(ClockTimer *timer, qint64 dueAt);
    void unschedule(const Key &key);

    bool m_mock = false;
    qint64 m_mockNow = 0;
    quint64 m_sequence = 0;
    std::map<Key, ClockTimer *> m_queue;
};
