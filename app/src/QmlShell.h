#pragma once

#include <QQmlApplicationEngine>

#include <functional>

class AppServices;
class DeviceInfo;
class PropertyFileLoader;
class QQuickWindow;

// The QML side of the app: serves the image slots and loads the main window, which shows the start-up
// image and the navigator's screens.
class QmlShell
{
public:
    // services must outlive the shell.
    explicit QmlShell(AppServices &services);

    // Serves the image slots of loader on an engine; also used by the review tools. The types and shared instances
    // come from the Quiz.Core module, whose plugin the executable imports.
    static void prepare(QQmlEngine &engine, PropertyFileLoader &loader);
    // Loads the main window; false when it could not be built.
    bool show();
    // The main window once shown, else null.
    QQuickWindow *window() const;
    // Runs work once, on the UI thread, after the shown window has drawn its first frame (the start-up
    // image). Nothing runs when the window was never shown.
    void afterFirstFrame(std::function<void()> work);
    // Brings the shown window to the front: out of the dock or task bar when minimised, above the other
    // windows, with the keyboard focus.
    void bringToFront();

private:
    DeviceInfo &m_device;
    QQmlApplicationEngine m_engine;
};
