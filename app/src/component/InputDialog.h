#pragma once

#include "AbstractMsg.h"
#include "OrvoInput.h"

// A message, a one-line text field and OK and cancel buttons, for asking a line of text. The callbacks
// read input; its text is the placeholder while the field shows the placeholder.
class InputDialog : public Msg<InputDialog, AbstractQuestionMsg>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by screens")
    Q_PROPERTY(OrvoInput *input READ input CONSTANT)
public:
    explicit InputDialog(QObject *parent = nullptr)
        : Msg(QStringLiteral("component/InputDialog"), parent)
        , m_input(new OrvoInput(this))
    {
    }

    OrvoInput *input() const { return m_input; }

private:
    OrvoInput *m_input;
};
