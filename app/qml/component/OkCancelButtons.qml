import QtQuick
import Quiz.Core
import "../skins"

// The OK and cancel buttons of a two-button dialog, OK first; presses go to the dialog object.
Row {
    id: root

    required property MsgFrame frame

    spacing: 10 * ModelLocator.dpiFactor

    BigButtonSkin {
        text: root.frame.popup.okLabel
        width: (root.frame.width - 50) / 2
        height: root.frame.buttonHeight
        font.pixelSize: root.frame.buttonFontSize
        onClicked: root.frame.popup.onOkButton()
    }
    HighscoreButtonSkin {
        text: (root.frame.popup as AbstractQuestionMsg).cancelLabel
        width: (root.frame.width - 50) / 2
        height: root.frame.buttonHeight
        font.pixelSize: root.frame.buttonFontSize
        onClicked: root.frame.popup.onCancelButton()
    }
}
