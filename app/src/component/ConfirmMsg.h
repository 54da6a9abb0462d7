#pragma once

#include "AbstractMsg.h"

// A question with an OK button and a cancel button ("OK" and "Abbrechen" unless relabelled).
class ConfirmMsg : public Msg<ConfirmMsg, AbstractQuestionMsg>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by screens")
public:
    explicit ConfirmMsg(QObject *parent = nullptr)
        : Msg(QStringLiteral("component/ConfirmMsg"), parent)
    {
    }
};
