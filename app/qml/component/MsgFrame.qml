import QtQuick
import Quiz.Core
import "../skins"

// The window shared by the dialog family: the title, the message wrapped to the dialog's width, an
// optional body (the field of InputDialog) and a row of buttons, OK first. Fonts, paddings and button
// heights grow in the tablet layout.
MyPopupSkin {
    id: root

    required property AbstractMsg popup
    default property alias buttons: buttonRow.data
    property alias body: bodySlot.data
    readonly property real buttonHeight: (state === "tablet" ? 60 : 48) * ModelLocator.dpiFactor
    readonly property real buttonFontSize: (state === "tablet" ? 24 : 17) * ModelLocator.dpiFactor

    width: parent ? parent.width : 300
    // The dialog's owner may fade it out.
    opacity: popup ? popup.opacity : 1
    implicitHeight: window.implicitHeight
    state: popup.state
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: messageLabel; font.pixelSize: 24 * ModelLocator.dpiFactor; topPadding: 22 * ModelLocator.dpiFactor; bottomPadding: 22 * ModelLocator.dpiFactor }
            PropertyChanges { target: window; state: "tablet" }
        }
    ]

    MyTitleWindowSkin {
        id: window
        width: root.width
        title: root.popup.title
        state: "phone"
        onCloseClicked: root.popup.onCloseControl()

        Column {
            width: parent.width
            bottomPadding: 12 * ModelLocator.dpiFactor
            spacing: 8 * ModelLocator.dpiFactor

            MyLabel {
                id: messageLabel
                width: parent.width
                leftPadding: 14 * ModelLocator.dpiFactor
                rightPadding: 14 * ModelLocator.dpiFactor
                topPadding: 12 * ModelLocator.dpiFactor
                bottomPadding: 12 * ModelLocator.dpiFactor
                text: root.popup.message
                font.pixelSize: 17 * ModelLocator.dpiFactor
            }
            Item {
                id: bodySlot
                width: parent.width
                height: childrenRect.height
                visible: children.length > 0
            }
            Row {
                id: buttonRow
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10 * ModelLocator.dpiFactor
                visible: visibleChildren.length > 0
            }
        }
    }
}
