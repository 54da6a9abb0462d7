/*
 * Shows a question dialog through the navigator and hands its buttons to callbacks, which receive
 * the dialog and must close it themselves.
 */
#include "ConfirmMsg.h"

#include "platform/ViewNavigator.h"

ConfirmMsg::ConfirmMsg(QObject *parent)
    : QObject(parent)
{
}

ConfirmMsg::~ConfirmMsg()
{
    if (m_navigator)
        m_navigator->removePopup(this);
}

void ConfirmMsg::open(ViewNavigator *navigator)
{
    m_navigator = navigator;
    if (navigator)
        navigator->addPopup(this, true);
}

void ConfirmMsg::close()
{
    if (m_navigator)
        m_navigator->removePopup(this);
    // Cleared at once so that isOpen() is false and the destructor does not remove the pop-up
    // again.
    m_navigator = nullptr;
    deleteLater();
}

void ConfirmMsg::onOk()
{
    if (m_ok)
        m_ok(this);
}

void ConfirmMsg::onCancel()
{
    if (m_cancel)
        m_cancel(this);
}

bool ConfirmMsg::isOpen() const
{
    return !m_navigator.isNull();
}
