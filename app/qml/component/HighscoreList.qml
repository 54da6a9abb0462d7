pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core

// The ranking list: its rows in a list view (one delegate per row, each line a tenth of the list's
// height), or the empty panel, or the error panel; the list decides which shows.
Item {
    id: root

    required property Core.Highscore list
    property bool tablet: false
    readonly property real f: ModelLocator.dpiFactor
    readonly property color background: PropertyColors.color("highscoreEntryBackgroundColor", "#0F2A5F")
    readonly property color foreground: PropertyColors.color("highscoreEntryFontColor", "white")
    readonly property string fontFamily: PropertyFileLoader.getValue("fontFamilyAbout") || "DejaVu Sans"

    ListView {
        id: rows
        anchors.fill: parent
        visible: root.list.rowsVisible
        opacity: root.list.rowsOpacity
        clip: true
        model: root.list.rows
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        cacheBuffer: Math.max(0, height)
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Rectangle {
            id: line

            required property int place
            required property string name
            required property string date
            required property string points
            required property bool self
            required property string spoken
            readonly property color textColor: self ? root.background : root.foreground

            width: ListView.view.width
            // Never flat: a list laid out before it has its height would otherwise build every row at once.
            height: Math.max(ListView.view.height * 0.1, 24 * root.f)
            color: self ? root.foreground : root.background
            border.color: self ? root.background : root.foreground
            border.width: 1

            Accessible.role: Accessible.ListItem
            Accessible.name: spoken

            Row {
                anchors.fill: parent
                component Cell: HighscoreLabel {
                    height: parent.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    tablet: root.tablet
                    color: line.textColor
                    font.family: root.fontFamily
                    Accessible.ignored: true
                }
                Cell {
                    width: parent.width * 0.1
                    text: line.place
                }
                Cell {
                    width: parent.width * 0.4
                    text: line.name
                }
                Cell {
                    width: parent.width * 0.3
                    phoneSize: 6
                    text: line.date
                }
                Cell {
                    width: parent.width * 0.2
                    rightPadding: 5 * root.f
                    horizontalAlignment: Text.AlignRight
                    text: line.points
                }
            }
        }
    }

    Label {
        id: emptyPanel
        anchors.fill: parent
        anchors.margins: 12 * root.f
        visible: root.list.emptyVisible
        opacity: root.list.emptyTextVisible ? 1 : 0
        text: root.list.emptyMessage
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        color: root.background
        font.family: root.fontFamily
        font.pixelSize: (root.tablet ? 24 : 17) * root.f
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        id: errorPanel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12 * root.f
        height: errorText.implicitHeight
        visible: root.list.errorVisible
        color: "#B3261E"
        radius: 6 * root.f

        Label {
            id: errorText
            width: parent.width
            padding: 14 * root.f
            text: root.list.errorMessage
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pixelSize: (root.tablet ? 24 : 17) * root.f
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: root.list.loading
        visible: running
        Accessible.ignored: true
    }
}
