import QtQuick
import Quiz.Core

// The frame drawn around a control while it holds the keyboard's focus; declared as the control's last
// child. `shown` is bound to the control's focus by default; a Quick Controls control binds it to its
// `visualFocus` instead, so a tap does not draw it. The frame is two lines, dark outside and white inside,
// so it shows on the dark screens and on the white dialogs alike.
Rectangle {
    property bool shown: parent ? parent.activeFocus : false
    readonly property real line: Math.max(2, 2 * ModelLocator.dpiFactor)

    anchors.fill: parent
    anchors.margins: -2 * line
    z: 100
    visible: shown
    color: "transparent"
    radius: 6 * ModelLocator.dpiFactor
    border.width: line
    border.color: "#0A1A3F"
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: parent.line
        color: "transparent"
        radius: parent.radius
        border.width: parent.line
        border.color: "white"
    }
}
