import QtQuick
import Quiz.Core
import "../skins"

// A question with OK and cancel; each button hands the press to the dialog object.
MsgFrame {
    id: root

    BigButtonSkin {
        text: root.popup.okLabel
        width: (root.width - 50) / 2
        height: root.buttonHeight
        font.pixelSize: root.buttonFontSize
        onClicked: root.popup.onOkButton()
    }
    HighscoreButtonSkin {
        text: root.popup.cancelLabel
        width: (root.width - 50) / 2
        height: root.buttonHeight
        font.pixelSize: root.buttonFontSize
        onClicked: root.popup.onCancelButton()
    }
}
