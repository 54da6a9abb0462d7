import QtQuick
import Quiz.Core

// The frame drawn around a control while it holds the keyboard's focus; declared as the control's last
// child. `shown` is bound to the control's focus by default; a Quick Controls control binds it to its
// `visualFocus` instead, so a tap does not draw it.
Rectangle {
    property bool shown: parent ? parent.activeFocus : false

    anchors.fill: parent
    anchors.margins: -3 * ModelLocator.dpiFactor
    z: 100
    visible: shown
    color: "transparent"
    radius: 6 * ModelLocator.dpiFactor
    border.width: Math.max(2, 2 * ModelLocator.dpiFactor)
    border.color: "white"
    Accessible.ignored: true
}
