#pragma once

#include "Clock.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QTimer;

// A one-shot or repeating timer on the app's Clock. Behaves like QTimer: start() (re)starts it,
// timeout() fires after interval() milliseconds, repeatedly unless it is single-shot.
// A timer that is destroyed or stopped never fires again.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    // clock must outlive the timer.
    explicit ClockTimer(Clock &clock, QObject *parent = nullptr);
    ~ClockTimer() override;

    void setInterval(qint64 ms) { m_interval = ms; }
    qint64 interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isActive() const;

public slots:
    void start();
    void start(qint64 ms);
    void stop();

signals:
    void timeout();

private:
    friend class Clock;
    void fire();

    // The clock may be replaced (tests start over with a new platform) while a timer still lives.
    QPointer<Clock> m_clock;
    qint64 m_interval = 0;
    bool m_singleShot = false;
    QTimer *m_realTimer = nullptr;
    std::optional<Clock::Key> m_scheduled;
};
