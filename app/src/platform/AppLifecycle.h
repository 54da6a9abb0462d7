#pragma once

#include <QObject>

// The app's coming to the foreground (activated) and going into the background (deactivated).
// Follows Qt's application state; tests and the platform can also report the changes directly.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit AppLifecycle(QObject *parent = nullptr);

    // Starts following the running QGuiApplication's state.
    void followApplicationState();
    bool isActive() const { return m_active; }

public slots:
    void reportActivated();
    void reportDeactivated();

signals:
    void activated();
    void deactivated();

private:
    bool m_active = true;
};
