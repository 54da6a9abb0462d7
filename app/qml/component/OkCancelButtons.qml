import QtQuick
import Quiz.Core

// The OK and cancel buttons of a two-button dialog, OK first; presses go to the dialog object.
ButtonPair {
    id: root

    required property MsgFrame frame

    availableWidth: frame.width
    okLabel: frame.popup.okLabel
    cancelLabel: (frame.popup as AbstractQuestionMsg).cancelLabel
    buttonHeight: frame.buttonHeight
    fontSize: frame.buttonFontSize
    onOkClicked: frame.popup.onOkButton()
    onCancelClicked: frame.popup.onCancelButton()
}
