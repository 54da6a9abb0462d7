#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

// A phone-sized Qt Quick Controls window with one label and one button; quits after the first frame.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        ApplicationWindow {
            width: 360; height: 640; visible: true
            Column { anchors.centerIn: parent
                Label { text: "Hallo" }
                Button { text: "Neues Spiel" }
            }
        })");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
