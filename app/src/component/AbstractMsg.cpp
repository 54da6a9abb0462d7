/*
 * Setters for the dialog texts that signal only a real change, so setting the same text again does
 * not make QML bindings re-evaluate.
 */
#include "AbstractMsg.h"

void AbstractMsg::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void AbstractMsg::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void AbstractMsg::setOkLabel(const QString &label)
{
    if (m_okLabel == label)
        return;
    m_okLabel = label;
    emit okLabelChanged();
}

void AbstractQuestionMsg::setCancelLabel(const QString &label)
{
    if (m_cancelLabel == label)
        return;
    m_cancelLabel = label;
    emit cancelLabelChanged();
}
