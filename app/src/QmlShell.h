#pragma once

#include <QQmlApplicationEngine>

class AbstractMain;
class QQuickWindow;

// The QML side of the app: registers the shared objects and types for QML, serves the image slots, and
// loads the main window, which shows the start-up image and the navigator's screens.
class QmlShell
{
public:
    explicit QmlShell(AbstractMain &main);

    // Registers types and shared instances on an engine; also used by the self-test.
    static void prepare(QQmlEngine &engine, AbstractMain &main);
    // Loads the main window; false when it could not be built.
    bool show();
    // The main window once shown, else null.
    QQuickWindow *window() const;

private:
    AbstractMain &m_main;
    QQmlApplicationEngine m_engine;
};
