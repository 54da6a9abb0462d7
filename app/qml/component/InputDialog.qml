import QtQuick
import Quiz.Core
import Quiz.Core as Core

// A message, a framed one-line field and OK and cancel; the callbacks read the field from the dialog.
MsgFrame {
    id: root

    body: Rectangle {
        x: 14 * ModelLocator.dpiFactor
        width: root.width - 2 * x
        height: (root.state === "tablet" ? 70 : 48) * ModelLocator.dpiFactor
        radius: (root.state === "tablet" ? 10 : 5) * ModelLocator.dpiFactor
        border.width: root.state === "tablet" ? 2 : 1
        border.color: "#9AA3B5"
        color: "white"

        OrvoInputField {
            anchors.fill: parent
            leftPadding: 8 * ModelLocator.dpiFactor
            rightPadding: 8 * ModelLocator.dpiFactor
            field: (root.popup as Core.InputDialog).input
            accessibleName: root.popup.message
            fontSize: (root.state === "tablet" ? 30 : 20) * ModelLocator.dpiFactor
        }
    }

    OkCancelButtons { frame: root }
}
