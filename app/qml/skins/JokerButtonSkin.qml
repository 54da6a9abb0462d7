import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "parts"

// A joker button: its icon over its centred text, tight padding; colour 1 is read anew at every redraw,
// so a changed jokerButtonFillColor shows at once.
GradientButton {
    id: root

    fillColor: PropertyFileLoader.revision, PropertyColors.color("jokerButtonFillColor")
    fillColor2: PropertyColors.color("jokerButtonFillColor2")
    borderColor: PropertyColors.color("jokerButtonBorderColor")
    fontColor: PropertyColors.color("jokerButtonFontColor")
    spacing: 3
    topPadding: 2
    bottomPadding: 5
    leftPadding: 2
    rightPadding: 2
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(43, implicitContentHeight + topPadding + bottomPadding)
    font.pixelSize: 14 * ModelLocator.dpiFactor

    contentItem: Column {
        spacing: root.spacing
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: root.icon.source
            visible: String(source) !== ""
            width: 24 * ModelLocator.dpiFactor
            height: width
            fillMode: Image.PreserveAspectFit
        }
        Text {
            width: parent.width
            text: root.text
            font: root.font
            color: root.fontColor
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
