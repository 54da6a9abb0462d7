pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../skins"

// A text page of the content under a back arrow; links go to the screen's address hooks. The page and
// what follows it (extra) scroll together; on a tablet both are drawn at twice their size. Each link of the
// page is a tab stop after the back arrow: Enter, Space and its press action open it as a tap does.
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
    readonly property color accent: PropertyColors.color("accentColor1", "#F2B705")
    // Rich text draws its links in the colour of its own style sheet, not in linkColor.
    readonly property string linkStyle: "<style>a { color: " + PropertyColors.color("accentColor1", "#F2B705") + "; }</style>"
    // The index of the page's link that holds the keyboard's focus; -1 when none does.
    property int focusedLink: -1

    // The place of a character position in the page's layout; an empty rectangle while the layout holds
    // fewer characters. length, width and height are the layout's: passed so that a binding follows a new
    // text or a new layout.
    function placeOf(position, length, width, height) {
        return position <= length && width > 0 && height > 0 ? layout.positionToRectangle(position) : Qt.rect(0, 0, 0, 0)
    }
    // Scrolls the page the least so that item and the focus frame around it lie in view.
    function reveal(item) {
        const margin = 8 * root.dp
        const box = item.mapToItem(scroller.contentItem, 0, -margin, item.width, item.height + 2 * margin)
        if (box.y < scroller.contentY)
            scroller.contentY = Math.max(0, box.y)
        else if (box.y + box.height > scroller.contentY + scroller.height)
            scroller.contentY = Math.max(0, Math.min(box.y + box.height - scroller.height, scroller.contentHeight - scroller.height))
    }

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

            Item {
                id: pageArea
                width: content.width - content.leftPadding - content.rightPadding
                height: page.height

                Text {
                    id: page
                    width: parent.width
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
                    onLinkActivated: link => root.view.onPageLink(link)
                }

                // The page laid out once more, as a text edit (a text edit's document has the same character
                // positions and tells where one lies): it places the links and, while one holds the keyboard's
                // focus, draws that link alone over the page as its selection. Its own text is transparent.
                TextEdit {
                    id: layout
                    width: parent.width
                    visible: root.focusedLink >= 0
                    enabled: false
                    readOnly: true
                    activeFocusOnTab: false
                    color: "transparent"
                    selectionColor: root.accent
                    selectedTextColor: "#0F2A5F"
                    font: page.font
                    wrapMode: TextEdit.WordWrap
                    textFormat: TextEdit.RichText
                    text: "<style>a { color: transparent; }</style><div style=\"line-height: 125%\">" + root.view.pageText + "</div>"
                    Accessible.ignored: true
                }

                // The links as tab stops after the back arrow, in reading order, each over its first line.
                Repeater {
                    model: root.view.pageLinks

                    Item {
                        id: link
                        required property var modelData
                        required property int index
                        readonly property rect first: root.placeOf(modelData.start, layout.length, layout.width, layout.contentHeight)
                        readonly property rect last: root.placeOf(modelData.end, layout.length, layout.width, layout.contentHeight)

                        function open() { root.view.onPageLink(modelData.target) }

                        x: first.x
                        y: first.y
                        width: last.y === first.y ? last.x - first.x : pageArea.width - first.x
                        height: first.height
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Link
                        Accessible.name: modelData.text
                        Accessible.focusable: true
                        Accessible.onPressAction: open()
                        Keys.onReturnPressed: open()
                        Keys.onEnterPressed: open()
                        Keys.onSpacePressed: open()
                        onActiveFocusChanged: {
                            if (activeFocus) {
                                root.focusedLink = index
                                layout.select(modelData.start, modelData.end)
                                root.reveal(link)
                            } else if (root.focusedLink === index) {
                                root.focusedLink = -1
                                layout.deselect()
                            }
                        }

                        FocusMark {}
                    }
                }
            }
            Column {
                id: extraArea
                width: page.width
                spacing: 8 * root.dp
            }
        }
    }
}
