import QtQuick
import Quiz.Core
import Quiz.Core as Core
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
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10 * ModelLocator.dpiFactor

                BigButtonSkin {
                    id: yesButton
                    width: (root.width - 50) / 2
                    text: root.popup.yesLabel
                    font.pixelSize: root.fontSize
                    onClicked: root.popup.onYesButton()
                }
                HighscoreButtonSkin {
                    id: noButton
                    width: (root.width - 50) / 2
                    text: root.popup.noLabel
                    font.pixelSize: root.fontSize
                    onClicked: root.popup.onNoButton()
                }
            }
        }
    }
}
