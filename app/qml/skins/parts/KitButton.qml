import QtQuick
import QtQuick.Controls.Basic
import "../../component"

// The base of every button of the kit: a screen reader finds it as a button named by its label (or by
// accessibleName where it shows only a picture), and its press action does what a tap does, so a
// handler of clicked serves both. A disabled button ignores the press action as it ignores a tap. Reached
// by Tab it shows the focus frame, and Enter or Space presses it.
Button {
    id: root

    // The German name read out; the label unless the button shows only a picture.
    property string accessibleName: text
    // The focus frame, for a button that needs it elsewhere (inside itself at the window's edge).
    property alias focusMark: mark

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    FocusMark {
        id: mark
        shown: root.visualFocus
    }
}
