import QtQuick
import Quiz.Core
import "../skins"

// The telephone joker's answer with one OK button. While it is open the keyboard stays in it: OK has
// the focus, and Tab moves between OK and the window's close control.
MsgFrame {
    id: root

    BigButtonSkin {
        id: okButton
        objectName: "jokerOkButton"
        text: root.popup.okLabel
        width: root.width * 0.5
        height: root.buttonHeight
        font.pixelSize: root.buttonFontSize
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: root.popup.onOkButton()
        // Dark, for the white window.
        FocusMark { shown: okButton.visualFocus; border.color: "#0A1A3F" }
    }
    // Let go of the focus before the dialog's items go.
    Component.onDestruction: trap.enabled = false
    FocusTrap {
        id: trap
        enabled: !!root.popup && root.popup.open
        scope: root
        first: okButton
    }
}
