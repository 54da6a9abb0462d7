#include "AbstractView.h"

#include "data/ModelLocator.h"
#include "platform/ViewNavigator.h"

AbstractView::AbstractView(QObject *parent)
    : QObject(parent)
{
}

void AbstractView::setState(const QString &state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void AbstractView::attach(ViewNavigator *navigator, const QVariantMap &data)
{
    m_navigator = navigator;
    m_data = data;
    createChildren();
    setState(ModelLocator::getInstance()->detectDevice());
}

void AbstractView::onBackButton(QObject *)
{
    ModelLocator::getInstance()->playPopSound();
    if (m_navigator)
        m_navigator->popView();
}
