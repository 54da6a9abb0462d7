import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "parts"

// The plain button: a fill over a shadow, rounded by cornerRadius, tinted by chromeColor (the label
// is not); both fills at 0.8 while down, the whole button at 0.5 while disabled.
KitButton {
    id: root

    property real cornerRadius: 3
    property color chromeColor: "#E9ECF2"

    implicitWidth: Math.max(21, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(21, implicitContentHeight + topPadding + bottomPadding)
    padding: 8 * ModelLocator.dpiFactor
    opacity: enabled ? 1 : 0.5
    font.pixelSize: 16 * ModelLocator.dpiFactor

    state: ModelLocator.device
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: root; topPadding: 5 * ModelLocator.dpiFactor; bottomPadding: 5 * ModelLocator.dpiFactor }
        }
    ]

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2 * ModelLocator.dpiFactor
            radius: root.cornerRadius
            color: Qt.darker(root.chromeColor, 1.6)
            opacity: root.down ? 0.8 : 1
        }
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: 2 * ModelLocator.dpiFactor
            radius: root.cornerRadius
            color: root.chromeColor
            opacity: root.down ? 0.8 : 1
        }
    }
    contentItem: Text {
        text: root.text
        font: root.font
        color: "#1E2430"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
