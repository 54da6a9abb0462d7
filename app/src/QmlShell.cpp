/*
 * Ties the QML engine to the services: the constructor registers the image provider, then show()
 * loads the main window and keeps the device's stage size equal to the window's.
 */
#include "QmlShell.h"

#include "AppServices.h"
#include "platform/Platform.h"
#include "util/ImageSlotProvider.h"
#include "util/PropertyFileLoader.h"

#include <QQuickWindow>

QmlShell::QmlShell(AppServices &services)
    : m_device(services.platform().device())
{
    prepare(m_engine, services.loader());
}

void QmlShell::prepare(QQmlEngine &engine, PropertyFileLoader &loader)
{
    // The engine owns the provider, whose function keeps a reference to loader, so loader must
    // outlive the engine.
    engine.addImageProvider(QStringLiteral("slots"), new ImageSlotProvider([&loader](const QString &name) {
        return loader.slot(name);
    }));
}

void QmlShell::afterFirstFrame(std::function<void()> work)
{
    // frameSwapped may come from the render thread; the queued connection moves work to the
    // window's thread, and single-shot ends it after one frame.
    if (QQuickWindow *window = this->window())
        QObject::connect(window, &QQuickWindow::frameSwapped, window, std::move(work),
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void QmlShell::bringToFront()
{
    QQuickWindow *window = this->window();
    if (!window)
        return;
    // Only the minimised flag is cleared, so a window that was also maximised comes back
    // maximised.
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->raise();
    window->requestActivate();
}

QQuickWindow *QmlShell::window() const
{
    const auto roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}

bool QmlShell::show()
{
    m_engine.load(QUrl(QStringLiteral("qrc:/Quiz/qml/Main.qml")));
    if (m_engine.rootObjects().isEmpty())
        return false;
    if (QQuickWindow *window = this->window()) {
        DeviceInfo &device = m_device;
        // Set once directly, since the signals below report only later changes.
        device.setStageSize(window->size());
        QObject::connect(window, &QQuickWindow::widthChanged, window, [window, &device] { device.setStageSize(window->size()); });
        QObject::connect(window, &QQuickWindow::heightChanged, window, [window, &device] { device.setStageSize(window->size()); });
    }
    return true;
}
