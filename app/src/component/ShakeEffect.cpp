/*
 * Drives a damped swing from a ClockFade that runs from 0 to 1 and serves as a progress counter,
 * not as an opacity. Each of its steps recomputes the offset.
 */
#include "ShakeEffect.h"

#include "platform/ClockFade.h"

#include <QtMath>

ShakeEffect::ShakeEffect(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_progress(new ClockFade(clock, 1, this))
{
    connect(m_progress, &ClockFade::opacityChanged, this, &ShakeEffect::update);
    connect(m_progress, &ClockFade::finished, this, &ShakeEffect::runningChanged);
}

bool ShakeEffect::isRunning() const
{
    return m_progress->isRunning();
}

void ShakeEffect::shake()
{
    ++m_shakes;
    const bool wasRunning = isRunning();
    m_progress->start(0, 1, DURATION_MS);
    // A restart leaves running true throughout, so there is no change to signal.
    if (!wasRunning)
        emit runningChanged();
}

void ShakeEffect::update()
{
    // progress p from 0 to 1: a sine of SWINGS periods under a reach that falls linearly to 0.
    const double p = m_progress->opacity();
    // At p = 1/16 the sine reaches its first peak: 12 * 15/16 = 11.25.
    const double offset = p >= 1 ? 0 : REACH * (1 - p) * qSin(2 * M_PI * SWINGS * p);
    if (qFuzzyCompare(offset + 1, m_offset + 1))
        return;
    m_offset = offset;
    emit offsetChanged();
}
