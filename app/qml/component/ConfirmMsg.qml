import QtQuick
import Quiz.Core

// A question with OK and cancel; each button hands the press to the dialog object.
MsgFrame {
    id: root

    OkCancelButtons { frame: root }
}
