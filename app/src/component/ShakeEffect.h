#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Clock;
class ClockFade;

// Shakes one control sideways to show that its content is refused: offset swings left and right
// SWINGS times with a shrinking reach over DURATION_MS of the app's clock and ends at 0. The layout
// adds offset (in units of the DPI factor) to the control's x. A shake while one runs starts over.
class ShakeEffect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("belongs to a screen")
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    static constexpr qint64 DURATION_MS = 480;
    static constexpr double REACH = 12;
    static constexpr int SWINGS = 4;

    // clock must outlive the effect.
    explicit ShakeEffect(Clock &clock, QObject *parent = nullptr);

    double offset() const { return m_offset; }
    bool isRunning() const;
    // Shakes once; the number of shakes so far counts this one.
    void shake();
    int shakes() const { return m_shakes; }

signals:
    void offsetChanged();
    void runningChanged();

private:
    void update();

    ClockFade *m_progress;
    double m_offset = 0;
    int m_shakes = 0;
};
