/*
 * Carries a pop-up through a single use: opening registers it with the navigator, closing takes it
 * off again, signals and schedules its deletion.
 */
#include "Popup.h"

#include "platform/ViewNavigator.h"

Popup::Popup(const QString &qmlName, QObject *parent, bool fullScreen)
    : QObject(parent)
    , m_qmlSource(QStringLiteral("qrc:/Quiz/qml/%1.qml").arg(qmlName))
    , m_fullScreen(fullScreen)
{
}

void Popup::open(ViewNavigator *navigator, bool modal)
{
    if (m_open || !navigator)
        return;
    m_navigator = navigator;
    const QString state = navigator->deviceClass();
    if (state != m_state) {
        m_state = state;
        emit stateChanged();
    }
    m_open = true;
    m_modal = modal;
    navigator->addPopup(this, modal);
    emit openChanged();
}

void Popup::setOpacity(double opacity)
{
    // Shifted by 1 because qFuzzyCompare is unreliable when a value is 0.
    if (qFuzzyCompare(m_opacity + 1, opacity + 1))
        return;
    m_opacity = opacity;
    emit opacityChanged();
}

void Popup::close()
{
    if (!m_open)
        return;
    // Cleared first, so a close() called again during removal or from a slot returns at once.
    m_open = false;
    if (m_navigator)
        m_navigator->removePopup(this);
    emit openChanged();
    emit closed();
    // Deferred, so slots of closed() and the caller can still use the object.
    deleteLater();
}
