/*
 * Supplies the time and, in mock mode, a queue of timers sorted by due time, then by starting
 * order. ClockTimer enters the queue through schedule() and leaves through unschedule(), while
 * advance() takes out due entries and fires them.
 */
#include "Clock.h"

#include "ClockTimer.h"

#include <QDateTime>

Clock::Clock(QObject *parent)
    : QObject(parent)
{
}

qint64 Clock::now() const
{
    return m_mock ? m_mockNow : QDateTime::currentMSecsSinceEpoch();
}

void Clock::setMockTime(qint64 msSinceEpoch)
{
    m_mock = true;
    m_mockNow = msSinceEpoch;
}

void Clock::advance(qint64 ms)
{
    if (!m_mock)
        return;
    const qint64 target = m_mockNow + qMax<qint64>(0, ms);
    // The queue is read afresh each round, since handlers may start or stop timers. Advancing from
    // 100 by 50 also fires a 20 ms timer started at 120.
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        auto first = m_queue.begin();
        ClockTimer *timer = first->second;
        // Keeps time from running backwards when setMockTime() has jumped past a due time.
        m_mockNow = qMax(m_mockNow, first->first.first);
        m_queue.erase(first);
        timer->m_scheduled.reset();
        timer->fire();
    }
    m_mockNow = qMax(m_mockNow, target);
}

void Clock::nextFrame(QObject *context, std::function<void()> fn)
{
    singleShot(0, context, std::move(fn));
}

void Clock::singleShot(qint64 ms, QObject *context, std::function<void()> fn)
{
    auto *timer = new ClockTimer(*this, context);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    });
    timer->start(ms);
}

Clock::Key Clock::schedule(ClockTimer *timer, qint64 dueAt)
{
    const Key key{dueAt, m_sequence++};
    m_queue.emplace(key, timer);
    return key;
}

void Clock::unschedule(const Key &key)
{
    m_queue.erase(key);
}
