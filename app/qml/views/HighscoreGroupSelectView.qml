pragma ComponentBehavior: Bound
import QtQuick
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The group selection: competition groups with the fixed rankings, the player's own groups (or a line
// that there are none yet) with the create and join buttons, and the player's own games.
Item {
    id: root

    required property Core.HighscoreGroupSelectView view
    readonly property bool tablet: view.state === "tablet"
    readonly property real f: ModelLocator.dpiFactor
    readonly property var frame: view.frameLayout(height)
    // One tenth of the screen's height less the header.
    readonly property real lineHeight: (root.height - root.frame.headerHeight) / 10
    readonly property real headingSize: (root.tablet ? 26 : 15) * f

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
        title: "Highscores"
        titlePixelSize: (root.tablet ? 32 : 22) * root.f
        onBack: event => root.view.onBackButton(event)
    }

    component Heading: MyLabel {
        width: parent.width
        topPadding: 10 * root.f
        bottomPadding: 4 * root.f
        font.pixelSize: root.headingSize
        font.bold: true
        color: "#0F2A5F"
    }
    component Entries: Repeater {
        delegate: HighscoreGroupLine {
            required property var modelData
            entry: modelData as Core.HighscoreGroupListEntry
            tablet: root.tablet
            width: root.width
            height: root.lineHeight
        }
    }

    Flickable {
        y: root.frame.contentY
        width: root.width
        height: root.frame.contentHeight
        contentHeight: list.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: list
            width: root.width
            visible: root.view.listVisible
            opacity: root.view.listOpacity

            Heading { leftPadding: 15 * root.f; text: "Gewinnspiele und Ranglisten" }
            Entries { model: root.view.competitionContent }
            Heading { leftPadding: 15 * root.f; text: "Eigene Gruppen" }
            Entries { model: root.view.ownGroupsContent }
            MyLabel {
                visible: root.view.emptyOwnGroupsMessageVisible
                width: parent.width
                leftPadding: 15
                rightPadding: 15
                bottomPadding: 6 * root.f
                font.pixelSize: (root.tablet ? 22 : 14) * root.f
                text: "Sie sind noch in keiner Gruppe. Erstellen Sie eine eigene oder treten Sie mit einem Code einer Gruppe bei."
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 6 * root.f
                bottomPadding: 12 * root.f
                spacing: 12 * root.f
                HighscoreButtonSkin {
                    id: highscoreButton3
                    width: (root.width - 3 * 12 * root.f) / 2
                    height: (root.tablet ? 64 : 48) * root.f
                    font.pixelSize: (root.tablet ? 28 : 18) * root.f
                    text: "erstellen"
                    onClicked: root.view.onCreate()
                }
                HighscoreButtonSkin {
                    id: highscoreButton2
                    width: highscoreButton3.width
                    height: highscoreButton3.height
                    font.pixelSize: highscoreButton3.font.pixelSize
                    text: "beitreten"
                    onClicked: root.view.onJoin()
                }
            }
            Entries { model: root.view.ownContent }
        }
    }
}
