import QtQuick
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The settings screen's question whether the local highscore table is to be deleted; larger fonts on a
// tablet.
MyPopupSkin {
    id: root

    required property Core.ResetMsg popup
    readonly property real fontSize: (state === "tablet" ? 24 : 17) * ModelLocator.dpiFactor

    width: parent ? parent.width : 300
    implicitHeight: resetTitleWindow.implicitHeight
    state: popup.state
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: resetTitleWindow; state: "tablet" }
        }
    ]

    MyTitleWindowSkin {
        id: resetTitleWindow
        width: root.width
        title: root.popup.title
        state: "phone"
        onCloseClicked: root.popup.onCloseControl()

        Column {
            width: parent.width
            bottomPadding: 12 * ModelLocator.dpiFactor
            spacing: 8 * ModelLocator.dpiFactor

            MyLabel {
                id: message
                width: parent.width
                padding: 14 * ModelLocator.dpiFactor
                text: root.popup.message
                font.pixelSize: root.fontSize
            }
            ButtonPair {
                anchors.horizontalCenter: parent.horizontalCenter
                availableWidth: root.width
                okLabel: root.popup.yesLabel
                cancelLabel: root.popup.noLabel
                buttonHeight: (root.state === "tablet" ? 60 : 48) * ModelLocator.dpiFactor
                fontSize: root.fontSize
                onOkClicked: root.popup.onYesButton()
                onCancelClicked: root.popup.onNoButton()
            }
        }
    }
}
