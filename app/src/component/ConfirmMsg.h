#pragma once

#include "AbstractMsg.h"

// A question with an OK button and a cancel button ("OK" and "Abbrechen" unless relabelled).
class ConfirmMsg : public Msg<ConfirmMsg, AbstractQuestionMsg>
{
    Q_OBJECT
public:
    explicit ConfirmMsg(QObject *parent = nullptr)
        : Msg(QStringLiteral("component/ConfirmMsg"), parent)
    {
    }
};
