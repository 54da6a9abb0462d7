/*
 * Builds a bare Qt Quick window from QML held in a string and reports when its first frame is out.
 * No start time is taken here, so the printed clock time means something only against one noted by
 * whoever launched the process.
 */
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>

// A phone-sized Qt Quick Controls window with one label and one button. At its first frame it prints
// what `quiz --quit-after-first-frame` prints, "first-frame epoch-ms=<wall clock> peak-rss-kib=<VmHWM>",
// and quits.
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
    // QML that fails to load leaves no root object, and constFirst below needs one.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // frameSwapped can come from the render thread; the queued connection runs the lambda on the
    // thread of app. Single shot keeps later frames from printing again.
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        // Stays -1 where the status file cannot be read or has no such line.
        qint64 peak = -1;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        QTextStream(stdout) << "first-frame epoch-ms=" << QDateTime::currentMSecsSinceEpoch() << " peak-rss-kib=" << peak << Qt::endl;
        QCoreApplication::quit();
    }, Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    return app.exec();
}
