import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../skins"

// A text page of the content under a back arrow; links go to the screen's address hooks.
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

    Rectangle { anchors.fill: parent; color: "#0F2A5F" }

    IconButton {
        id: back
        accessibleName: "Zurück"
        x: 8 * ModelLocator.dpiFactor
        y: 6 * ModelLocator.dpiFactor
        width: (root.tablet ? 48 : 34) * ModelLocator.dpiFactor
        height: width
        opacity: down ? 0.8 : 1
        contentItem: DpiImage { family: "iconArrow" }
        onClicked: root.view.onBackButton(null)
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: back.y + back.height + (root.tablet ? 30 : 8)
        contentHeight: page.height * page.scale + extraArea.height
        clip: true
        Text {
            id: page
            width: root.width / scale - 32
            x: 16
            scale: root.tablet ? 2 : 1
            transformOrigin: Item.TopLeft
            color: "white"
            linkColor: "#ffd34d"
            wrapMode: Text.WordWrap
            textFormat: Text.RichText
            lineHeight: 24
            lineHeightMode: Text.FixedHeight
            text: root.view.pageText
            Accessible.role: Accessible.StaticText
            Accessible.name: root.view.pageWords
            onLinkActivated: link => link.startsWith("mailto:") ? root.view.onEmailClick(link.substring(7))
                                                                 : root.view.onLinkClick(link)
        }
        Column {
            id: extraArea
            y: page.height * page.scale + 16
            x: 16
        }
    }
}
