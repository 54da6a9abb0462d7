/*
 * Runs a linear fade by restarting a single-shot timer for each frame. start() records the end
 * points and the time, step() works out the opacity from the time elapsed, and show() stores it
 * and signals real changes. Late frames therefore do not lengthen the fade.
 */
#include "ClockFade.h"

#include "Clock.h"
#include "ClockTimer.h"

#include <algorithm>

ClockFade::ClockFade(Clock &clock, double opacity, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_timer(new ClockTimer(clock, this))
    , m_opacity(opacity)
{
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &ClockFade::step);
}

void ClockFade::setOpacity(double opacity)
{
    m_timer->stop();
    show(opacity);
}

void ClockFade::start(double from, double to, qint64 durationMs)
{
    m_from = from;
    m_to = to;
    m_startedAt = m_clock.now();
    m_duration = std::max<qint64>(durationMs, 0);
    show(from);
    if (m_duration == 0) {
        m_timer->stop();
        show(to);
        emit finished();
        return;
    }
    // The last step lands on the end of the duration, not on the frame after it.
    m_timer->start(std::min(FRAME_MS, m_duration));
}

bool ClockFade::isRunning() const
{
    return m_timer->isActive();
}

void ClockFade::step()
{
    const qint64 elapsed = m_clock.now() - m_startedAt;
    if (elapsed >= m_duration) {
        m_timer->stop();
        // Sets the exact end value before finished(), so a handler reads it and may start another
        // fade.
        show(m_to);
        emit finished();
        return;
    }
    // From 0 to 1 over 100 ms, a step at 32 ms shows 0.32.
    show(m_from + (m_to - m_from) * double(elapsed) / double(m_duration));
    m_timer->start(std::min(FRAME_MS, m_duration - elapsed));
}

void ClockFade::show(double opacity)
{
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    emit opacityChanged();
}
