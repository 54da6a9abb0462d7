import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../component"

// A switch that reads "an" when on and "aus" when off, in the quiz's accent colour (property "color").
Switch {
    id: root

    readonly property color accentColor: PropertyColors.color("color", "#F2B705")

    implicitWidth: indicator.width + leftPadding + rightPadding
    // The track is 32 units high; the switch takes taps over a target of 48.
    implicitHeight: Math.max(48 * ModelLocator.dpiFactor, indicator.height + topPadding + bottomPadding)
    padding: 2 * ModelLocator.dpiFactor
    // Read out under text (the label beside the switch), as a check box that a toggle or press action
    // flips as a tap does: checked changes, then toggled.
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: flipAsTapped()
    Accessible.onPressAction: flipAsTapped()
    // Space flips it as a tap does; Enter too.
    Keys.onReturnPressed: flipAsTapped()
    Keys.onEnterPressed: flipAsTapped()

    function flipAsTapped() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    indicator: Rectangle {
        x: root.leftPadding
        y: (root.height - height) / 2
        width: 76 * ModelLocator.dpiFactor
        height: 32 * ModelLocator.dpiFactor
        radius: 3 * ModelLocator.dpiFactor
        color: root.checked ? root.accentColor : "#E4E4E4"
        border.color: root.checked ? Qt.darker(root.accentColor, 1.3) : "#BDBDBD"

        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? 8 * ModelLocator.dpiFactor : parent.width - width - 8 * ModelLocator.dpiFactor
            text: root.checked ? "an" : "aus"
            color: "#424040"
            font.pixelSize: 14 * ModelLocator.dpiFactor
            font.bold: true
        }
        Rectangle {
            width: parent.height - 4 * ModelLocator.dpiFactor
            height: width
            y: 2 * ModelLocator.dpiFactor
            x: root.checked ? parent.width - width - 2 * ModelLocator.dpiFactor : 2 * ModelLocator.dpiFactor
            radius: 2 * ModelLocator.dpiFactor
            color: "white"
            border.color: "#9E9E9E"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: null

    FocusMark { shown: root.visualFocus }
}
