#pragma once

#include "AbstractMsg.h"

// A message with one button, which acts as OK. With buttonVisible false it is a transient notice that
// its caller removes itself.
class AlertMsg : public Msg<AlertMsg>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by screens")
    Q_PROPERTY(bool buttonVisible READ buttonVisible WRITE setButtonVisible NOTIFY buttonVisibleChanged)
public:
    explicit AlertMsg(QObject *parent = nullptr)
        : Msg(QStringLiteral("component/AlertMsg"), parent)
    {
    }

    bool buttonVisible() const { return m_buttonVisible; }
    void setButtonVisible(bool visible)
    {
        if (m_buttonVisible == visible)
            return;
        m_buttonVisible = visible;
        emit buttonVisibleChanged();
    }

signals:
    void buttonVisibleChanged();

private:
    bool m_buttonVisible = true;
};
