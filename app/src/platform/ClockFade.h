#pragma once

#include <QObject>

class Clock;
class ClockTimer;

// An opacity that moves linearly from one value to another over a duration of the app's clock, one step
// a frame. It reaches its end value exactly when the duration has passed, also in mock time, and then
// emits finished() once. Starting it again, or setting the opacity, ends a running fade without finished().
class ClockFade : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)
public:
    static constexpr qint64 FRAME_MS = 16;

    // clock must outlive the fade.
    ClockFade(Clock &clock, double opacity, QObject *parent = nullptr);

    double opacity() const { return m_opacity; }
    // Jumps to opacity.
    void setOpacity(double opacity);
    void start(double from, double to, qint64 durationMs);
    bool isRunning() const;

signals:
    void opacityChanged();
    void finished();

private:
    void step();
    void show(double opacity);

    Clock &m_clock;
    ClockTimer *m_timer;
    double m_opacity;
    double m_from = 0;
    double m_to = 0;
    qint64 m_startedAt = 0;
    qint64 m_duration = 0;
};
