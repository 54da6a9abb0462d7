import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// The frame of a dialog's window: a title bar with a close control over the content, square corners,
// an optional border in the accent colour (accentColor1) and an optional drop shadow.
Item {
    id: root

    property string title
    default property alias content: body.data
    property bool closeVisible: true
    // Inactive windows get a fainter, farther shadow and a black title bar.
    property bool active: true
    // Style values.
    property bool borderVisible: true
    property real borderAlpha: 1
    property color backgroundColor: "white"
    property real backgroundAlpha: 1
    property bool dropShadowVisible: true

    // The close control was tapped.
    signal closeClicked()

    readonly property real inset: borderVisible ? 1 : 0

    implicitWidth: Math.max(76, body.childrenRect.width + 2 * inset)
    implicitHeight: Math.max(76, titleBar.height + body.childrenRect.height + 2 * inset)
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    state: ModelLocator.device
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges {
                target: titleLabel
                topPadding: 20 * ModelLocator.dpiFactor
                bottomPadding: 5 * ModelLocator.dpiFactor
                font.pixelSize: 30 * ModelLocator.dpiFactor
            }
        }
    ]

    Rectangle {
        visible: root.dropShadowVisible
        anchors.fill: parent
        anchors.leftMargin: (root.active ? 3 : 7) * ModelLocator.dpiFactor
        anchors.topMargin: (root.active ? 3 : 7) * ModelLocator.dpiFactor
        anchors.rightMargin: (root.active ? -3 : -7) * ModelLocator.dpiFactor
        anchors.bottomMargin: (root.active ? -3 : -7) * ModelLocator.dpiFactor
        color: "black"
        opacity: root.active ? 0.35 : 0.22
    }
    Rectangle {
        anchors.fill: parent
        color: PropertyColors.color("accentColor1", "#F2B705")
        opacity: root.borderAlpha
        visible: root.borderVisible
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: root.inset
        color: root.backgroundColor
        opacity: root.backgroundAlpha
    }
    Rectangle {
        id: titleBar
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        height: Math.max(titleLabel.implicitHeight, closeButton.visible ? closeButton.height : 0)
        gradient: Gradient {
            GradientStop { position: 0; color: root.active ? "#FFFFFF" : "#3A3A3A" }
            GradientStop { position: 1; color: root.active ? "#E3E7EF" : "#000000" }
        }

        Text {
            id: titleLabel
            width: parent.width
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            leftPadding: 12 * ModelLocator.dpiFactor
            rightPadding: closeButton.width + 8 * ModelLocator.dpiFactor
            topPadding: 10 * ModelLocator.dpiFactor
            bottomPadding: 4 * ModelLocator.dpiFactor
            text: root.title
            color: root.active ? "#0A1A3F" : "white"
            font.pixelSize: 20 * ModelLocator.dpiFactor
            font.bold: true
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        IconButton {
            id: closeButton
            accessibleName: "Schließen"
            visible: root.closeVisible
            anchors.right: parent.right
            anchors.top: parent.top
            // A tap target of 48 units, larger on a tablet.
            width: (root.state === "tablet" ? 60 : 48) * ModelLocator.dpiFactor
            height: width
            contentItem: Text {
                text: "\u00D7"
                color: titleLabel.color
                font.pixelSize: (root.state === "tablet" ? 34 : 26) * ModelLocator.dpiFactor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: closeButton.down ? 0.6 : 1
            }
            onClicked: root.closeClicked()
        }
    }
    Item {
        id: body
        x: root.inset
        y: titleBar.y + titleBar.height
        width: root.width - 2 * root.inset
        height: childrenRect.height
    }
}
