import QtQuick
import Quiz.Core
import "../skins"

// The telephone joker's answer with one OK button. OK takes the focus when the dialog opens; the pop-up
// layer's fence keeps Tab between OK and the window's close control.
MsgFrame {
    id: root

    BigButtonSkin {
        id: okButton
        objectName: "jokerOkButton"
        text: root.popup.okLabel
        width: root.width * 0.5
        height: root.buttonHeight
        font.pixelSize: root.buttonFontSize
        focus: true
        onClicked: root.popup.onOkButton()
    }
}
