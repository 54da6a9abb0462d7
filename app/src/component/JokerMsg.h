#pragma once

#include "AbstractMsg.h"

// The answer of the telephone joker, with one OK button.
class JokerMsg : public Msg<JokerMsg>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by screens")
public:
    explicit JokerMsg(QObject *parent = nullptr)
        : Msg(QStringLiteral("component/JokerMsg"), parent)
    {
    }
};
