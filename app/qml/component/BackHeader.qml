import QtQuick
import Quiz.Core
import "../skins"

// The header of a screen with a back step: the back arrow and, as a second back area, the left third of
// the header, both at 0.8 opacity while pressed; the title in the middle. Controls declared inside it
// (such as one at its right edge) are drawn over it.
Rectangle {
    id: root

    required property string title
    property real titlePixelSize: 22 * ModelLocator.dpiFactor
    // The back step was asked for; event is the tap of the header area, null for the arrow.
    signal back(var event)

    color: "#0F2A5F"

    MouseArea {
        id: backArea
        anchors.left: parent.left
        width: parent.width / 3
        height: parent.height
        onClicked: mouse => root.back(mouse)
    }
    IconButton {
        id: backArrow
        accessibleName: "Zurück"
        anchors.verticalCenter: parent.verticalCenter
        x: 6 * ModelLocator.dpiFactor
        // Never below a tap target of 48 units, never above the header.
        height: Math.min(parent.height, Math.max(parent.height * 0.8, 48 * ModelLocator.dpiFactor))
        width: height
        opacity: down || backArea.pressed ? 0.8 : 1
        contentItem: DpiImage { family: "iconArrow" }
        onClicked: root.back(null)
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 2 * (backArrow.x + backArrow.width) - 8 * ModelLocator.dpiFactor
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        color: "white"
        font.bold: true
        font.pixelSize: root.titlePixelSize
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        // A title too wide for one line wraps, and shrinks down to this size to fit the header.
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 12 * ModelLocator.dpiFactor
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
