import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../skins"

// A text page of the content under a back arrow; links go to the screen's address hooks. The page and
// what follows it (extra) scroll together; on a tablet both are drawn at twice their size.
Item {
    id: root

    required property TextPageView view

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]
    property alias extra: extraArea.data
    readonly property bool tablet: view.state === "tablet"
    readonly property real dp: ModelLocator.dpiFactor
    readonly property real zoom: tablet ? 2 : 1
    // Rich text draws its links in the colour of its own style sheet, not in linkColor.
    readonly property string linkStyle: "<style>a { color: " + PropertyColors.color("accentColor1", "#F2B705") + "; }</style>"

    Rectangle { anchors.fill: parent; color: "#0F2A5F" }

    IconButton {
        id: back
        accessibleName: "Zurück"
        x: 4 * root.dp
        y: 4 * root.dp
        width: (root.tablet ? 56 : 48) * root.dp
        height: width
        opacity: down ? 0.8 : 1
        contentItem: DpiImage { family: "iconArrow" }
        onClicked: root.view.onBackButton(null)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: back.y + back.height + (root.tablet ? 30 : 8) * root.dp
        contentWidth: width
        contentHeight: content.height * root.zoom
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width / root.zoom
            scale: root.zoom
            transformOrigin: Item.TopLeft
            leftPadding: 16 * root.dp
            rightPadding: 16 * root.dp
            bottomPadding: 24 * root.dp
            spacing: 16 * root.dp

            Text {
                id: page
                width: content.width - content.leftPadding - content.rightPadding
                // Rich text with a line height paints a little below its implicit height.
                height: Math.ceil(paintedHeight)
                color: "white"
                font.pixelSize: 15 * root.dp
                lineHeight: 1.25
                wrapMode: Text.WordWrap
                textFormat: Text.RichText
                text: root.linkStyle + root.view.pageText
                Accessible.role: Accessible.StaticText
                Accessible.name: root.view.pageWords
                onLinkActivated: link => link.startsWith("mailto:") ? root.view.onEmailClick(link.substring(7))
                                                                     : root.view.onLinkClick(link)
            }
            Column {
                id: extraArea
                width: page.width
                spacing: 8 * root.dp
            }
        }
    }
}
