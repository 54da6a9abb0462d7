import QtQuick
import QtQuick.Shapes
import Quiz.Core
import Quiz.Core as Core
import "../skins/parts"

// One line of the group selection, drawing a HighscoreGroupListEntry: a bordered box with the entry's title, shrunk to fit one line, and a
// chevron; a tap (or the press action) opens the entry's ranking.
KitButton {
    id: root

    required property Core.HighscoreGroupListEntry entry
    required property bool tablet

    text: entry.title
    padding: 0
    opacity: down ? 0.8 : 1

    background: Rectangle {
        color: PropertyColors.color("highscoreEntryBackgroundColor", "#0F2A5F")
        border.color: PropertyColors.color("highscoreEntryBorderColor", "#F2B705")
        border.width: 1
    }
    contentItem: Item {
        HighscoreLabel {
            x: 15 * ModelLocator.dpiFactor
            // Clear of the chevron at 0.9 of the width.
            width: parent.width * 0.9 - 23 * ModelLocator.dpiFactor
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            tablet: root.tablet
            text: root.entry.title
            color: PropertyColors.color("highscoreEntryFontColor", "white")
            font.family: PropertyFileLoader.getValue("fontFamilyAbout")
            Accessible.ignored: true
        }
        // Two strokes from the top-left corner to (0.25 h, 0.225 h) and on to (0, 0.45 h), h the line's height.
        Shape {
            readonly property real h: root.height
            x: parent.width * 0.9
            width: parent.width * 0.05
            height: h * 0.45
            anchors.verticalCenter: parent.verticalCenter
            ShapePath {
                strokeWidth: 1
                strokeColor: PropertyColors.color("highscoreEntryFontColor", "white")
                fillColor: "transparent"
                startX: 0
                startY: 0
                PathLine { x: root.height * 0.25; y: root.height * 0.225 }
                PathLine { x: 0; y: root.height * 0.45 }
            }
        }
    }
    onClicked: entry.tap()
}
