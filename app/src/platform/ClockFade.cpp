#include "ClockFade.h"

#include "Clock.h"
#include "ClockTimer.h"

#include <algorithm>

ClockFade::ClockFade(Clock &clock, double opacity, QObject *parent)
    : QObject(parent)
    , m_timer(new ClockTimer(clock, this))
    , m_clock(clock)
    , m_opacity(opacity)
{
    m_timer->setInterval(FRAME_MS);
    connect(m_timer, &ClockTimer::timeout, this, &ClockFade::step);
}

bool ClockFade::isRunning() const
{
    return m_timer->isActive();
}

void ClockFade::start(double from, double to, qint64 durationMs)
{
    m_timer->stop();
    m_from = from;
    m_to = to;
    m_duration = durationMs;
    m_startedAt = m_clock.now();
    if (durationMs <= 0) {
        assign(to);
        emit finished();
        return;
    }
    assign(from);
    m_timer->start();
}

void ClockFade::stop()
{
    m_timer->stop();
}

void ClockFade::setOpacity(double opacity)
{
    m_timer->stop();
    assign(opacity);
}

void ClockFade::step()
{
    const qint64 elapsed = m_clock.now() - m_startedAt;
    if (elapsed >= m_duration) {
        m_timer->stop();
        assign(m_to);
        emit finished();
        return;
    }
    assign(m_from + (m_to - m_from) * double(elapsed) / double(m_duration));
}

void ClockFade::assign(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(m_opacity + 1, opacity + 1))
        return;
    m_opacity = opacity;
    emit opacityChanged();
}
