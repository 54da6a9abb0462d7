pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The screen of one ranking: the header with the back step and the title, the group's code with its
// copy control, the control that leaves or deletes the group, the ranking list, the share
// bar and the new game button.
Item {
    id: root

    required property Core.HighscoreView view
    readonly property real f: ModelLocator.dpiFactor
    readonly property bool tablet: view.state === "tablet"
    readonly property real footerHeight: (tablet ? 150 : 104) * f
    readonly property var frame: view.frameLayout(height, footerHeight)

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]
    Keys.onBackPressed: (event) => view.onBackButton(event)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#F4F6FA" }
            GradientStop { position: 1; color: "#DDE3EE" }
        }
    }

    BackHeader {
        id: header
        width: root.width
        height: root.frame.headerHeight
        title: root.view.title
        titlePixelSize: (root.tablet ? 32 : 22) * root.f
        onBack: event => root.view.onBackButton(event)

        IconButton {
            id: optOutButton
            accessibleName: root.view.owner ? "Gruppe löschen" : "Gruppe verlassen"
            visible: root.view.optOutVisible
            anchors.right: parent.right
            anchors.rightMargin: 6 * root.f
            anchors.verticalCenter: parent.verticalCenter
            // As large as the back arrow, whose room the header's title leaves free on both sides; the
            // image keeps 70 % of the header's height.
            height: Math.min(parent.height, Math.max(parent.height * 0.8, 48 * root.f))
            width: height
            padding: Math.max(0, (height - parent.height * 0.7) / 2)
            opacity: down ? 0.8 : 1
            contentItem: DpiImage { family: "iconOptOut" }
            onClicked: root.view.onOptOut()
        }
    }

    Column {
        id: content
        y: root.frame.contentY
        width: root.width
        height: root.frame.contentHeight
        spacing: 6 * root.f

        Rectangle {
            id: codeGroup
            visible: root.view.codeRowVisible
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 16 * root.f
            height: visible ? (root.tablet ? 64 : 52) * root.f + root.view.codeTopInset : 0
            color: "transparent"

            Row {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: root.view.codeTopInset / 2
                spacing: 10 * root.f
                Text {
                    id: codeLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Code: " + root.view.code
                    color: "#0F2A5F"
                    font.pixelSize: (root.tablet ? 28 : 18) * root.f
                    font.bold: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Gruppencode " + root.view.code
                }
                HighscoreButtonSkin {
                    id: copyButton
                    anchors.verticalCenter: parent.verticalCenter
                    text: "kopieren"
                    accessibleName: "Code kopieren"
                    height: (root.tablet ? 56 : 48) * root.f
                    width: (root.tablet ? 160 : 110) * root.f
                    font.pixelSize: (root.tablet ? 22 : 15) * root.f
                    onClicked: root.view.onCopyCode()
                }
            }
        }

        HighscoreList {
            id: highscore
            list: root.view.highscore
            tablet: root.tablet
            width: parent.width
            height: parent.height - (codeGroup.visible ? codeGroup.height + parent.spacing : 0)
        }
    }

    Item {
        id: footer
        y: root.frame.footerY
        width: root.width
        height: root.footerHeight

        // The share bar, below the list and above the new game button.
        SocialSharingBar {
            id: shareBar
            width: parent.width
            height: parent.height * 0.45
            bar: root.view.socialSharing
            state: root.view.state
            textColor: "#0F2A5F"
        }
        NextButton {
            id: newGameButton
            visible: root.view.newGameButtonVisible
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8 * root.f
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width * 0.9
            height: (root.tablet ? 72 : 48) * root.f
            tablet: root.tablet
            label: "Neues Spiel"
            onClicked: root.view.onNewGame()
        }
    }

    Component.onCompleted: forceActiveFocus()
}
