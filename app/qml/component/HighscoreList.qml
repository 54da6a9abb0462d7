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
    // The Part's sizes count in units of the 160-dpi design; they never go below a readable size.
    readonly property real labelSize: tablet ? 22 * f : Math.max(8 * f, 15)
    readonly property real dateSize: tablet ? 22 * f : Math.max(6 * f, 12)
    readonly property real minimumSize: tablet ? 12 * f : 9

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
                Label {
                    width: parent.width * 0.1
                    height: parent.height
                    text: line.place
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: line.textColor
                    font.family: root.fontFamily
                    font.pixelSize: root.labelSize
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: root.minimumSize
                    Accessible.ignored: true
                }
                Label {
                    width: parent.width * 0.4
                    height: parent.height
                    text: line.name
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: line.textColor
                    font.family: root.fontFamily
                    font.pixelSize: root.labelSize
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: root.minimumSize
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Label {
                    width: parent.width * 0.3
                    height: parent.height
                    text: line.date
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: line.textColor
                    font.family: root.fontFamily
                    font.pixelSize: root.dateSize
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Label {
                    width: parent.width * 0.2
                    height: parent.height
                    rightPadding: 5 * root.f
                    text: line.points
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    color: line.textColor
                    font.family: root.fontFamily
                    font.pixelSize: root.labelSize
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: root.minimumSize
                    Accessible.ignored: true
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
