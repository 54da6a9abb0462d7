import QtQuick
import Quiz.Core as Core
import "../skins"

// A message with one button, or with none while the dialog's buttonVisible is false.
MsgFrame {
    id: root

    BigButtonSkin {
        visible: (root.popup as Core.AlertMsg).buttonVisible
        text: root.popup.okLabel
        width: root.width * 0.5
        height: root.buttonHeight
        font.pixelSize: root.buttonFontSize
        onClicked: root.popup.onOkButton()
    }
}
