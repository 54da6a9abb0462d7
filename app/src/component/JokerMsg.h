#pragma once

#include "AbstractMsg.h"

// The answer of the telephone joker, with one OK button.
class JokerMsg : public Msg<JokerMsg>
{
    Q_OBJECT
public:
    explicit JokerMsg(QObject *parent = nullptr)
        : Msg(QStringLiteral("component/JokerMsg"), parent)
    {
    }
};
