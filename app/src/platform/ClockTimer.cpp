/*
 * Puts one timer interface over two drivers: an entry in the mock clock's queue, or a QTimer
 * created on first need. start() picks the driver by the clock's mode at that moment, and both
 * lead to fire().
 */
#include "ClockTimer.h"

#include "Platform.h"

#include <QTimer>

#include <algorithm>
#include <limits>

ClockTimer::ClockTimer(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

ClockTimer::~ClockTimer()
{
    // The clock's queue holds plain pointers, so the entry must go before the timer does.
    stop();
}

bool ClockTimer::isActive() const
{
    return m_scheduled.has_value() || (m_realTimer && m_realTimer->isActive());
}

void ClockTimer::start(qint64 ms)
{
    m_interval = ms;
    start();
}

void ClockTimer::start()
{
    stop();
    if (!m_clock)
        return;
    if (m_clock->isMock()) {
        m_scheduled = m_clock->schedule(this, m_clock->now() + qMax<qint64>(0, m_interval));
        return;
    }
    if (!m_realTimer) {
        m_realTimer = new QTimer(this);
        m_realTimer->setTimerType(Qt::PreciseTimer);
        connect(m_realTimer, &QTimer::timeout, this, &ClockTimer::fire);
    }
    m_realTimer->setSingleShot(m_singleShot);
    // QTimer takes an int, so longer intervals are capped rather than overflowing.
    m_realTimer->start(int(std::clamp<qint64>(m_interval, 0, std::numeric_limits<int>::max())));
}

void ClockTimer::stop()
{
    if (m_scheduled) {
        if (m_clock)
            m_clock->unschedule(*m_scheduled);
        m_scheduled.reset();
    }
    if (m_realTimer)
        m_realTimer->stop();
}

// A repeating mock timer waits at least 1 ms; with 0 it would stay due at the same instant and
// Clock::advance() would never end.
void ClockTimer::fire()
{
    // Reschedule first, so that a handler may stop or restart the timer.
    if (m_clock && m_clock->isMock() && !m_singleShot)
        m_scheduled = m_clock->schedule(this, m_clock->now() + qMax<qint64>(1, m_interval));
    emit timeout();
}
