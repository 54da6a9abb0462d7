#pragma once

#include <QObject>

class Clock;
class ClockTimer;

// An opacity that moves linearly from one value to another over a duration, in steps of one frame on the
// app's Clock (so that mock time drives it exactly). finished() is emitted once, when the end value has
// been reached; a fade that is stopped, restarted or destroyed first does not emit it.
class ClockFade : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)
public:
    // The step of a fade: about one frame at 60 frames a second.
    static constexpr qint64 FRAME_MS = 16;

    // clock must outlive the fade.
    ClockFade(Clock &clock, double opacity, QObject *parent = nullptr);

    double opacity() const { return m_opacity; }
    bool isRunning() const;
    // Starts from `from` at once (replacing a running fade) and reaches `to` after durationMs; a duration
    // of 0 or less sets `to` at once and finishes on the same call.
    void start(double from, double to, qint64 durationMs);
    // Stops where it is; sets opacity without a fade.
    void stop();
    void setOpacity(double opacity);

signals:
    void opacityChanged();
    void finished();

private:
    void step();
    void assign(double opacity);

    ClockTimer *m_timer;
    Clock &m_clock;
    double m_opacity;
    double m_from = 0;
    double m_to = 0;
    qint64 m_startedAt = 0;
    qint64 m_duration = 0;
};
