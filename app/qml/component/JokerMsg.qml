import QtQuick
import Quiz.Core
import "../skins"

// The telephone joker's answer with one OK button.
MsgFrame {
    id: root

    JokerButtonSkin {
        text: root.popup.okLabel
        width: root.width * 0.5
        height: root.buttonHeight
        font.pixelSize: root.buttonFontSize
        onClicked: root.popup.onOkButton()
    }
}
