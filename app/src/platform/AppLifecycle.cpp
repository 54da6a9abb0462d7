/*
 * Turns Qt's application states into activated() and deactivated(), which alternate because
 * m_active drops repeated reports.
 */
#include "AppLifecycle.h"

#include <QGuiApplication>

AppLifecycle::AppLifecycle(QObject *parent)
    : QObject(parent)
{
}

void AppLifecycle::followApplicationState()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Every state but active counts as background, so going from inactive to suspended emits
        // nothing more.
        if (state == Qt::ApplicationActive)
            reportActivated();
        else
            reportDeactivated();
    });
}

void AppLifecycle::reportActivated()
{
    if (m_active)
        return;
    m_active = true;
    emit activated();
}

void AppLifecycle::reportDeactivated()
{
    if (!m_active)
        return;
    m_active = false;
    emit deactivated();
}
