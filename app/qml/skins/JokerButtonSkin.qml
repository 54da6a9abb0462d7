import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "parts"
import "../component"

// A joker button: its icon (an image family of the property file, or icon.source) over its centred text,
// tight padding; colour 1 is read anew at every redraw, so a changed jokerButtonFillColor shows at once.
// Reached by Tab, it shows the focus mark.
GradientButton {
    id: root

    // The image family of the icon ("iconFiftyFifty"); empty: icon.source is drawn instead.
    property string iconFamily: ""

    fillColor: PropertyFileLoader.revision, PropertyColors.color("jokerButtonFillColor")
    fillColor2: PropertyColors.color("jokerButtonFillColor2")
    borderColor: PropertyColors.color("jokerButtonBorderColor")
    fontColor: PropertyColors.color("jokerButtonFontColor")
    cornerRadius: 4 * ModelLocator.dpiFactor
    spacing: 3 * ModelLocator.dpiFactor
    topPadding: 2 * ModelLocator.dpiFactor
    bottomPadding: (text !== "" ? 5 : 2) * ModelLocator.dpiFactor
    leftPadding: 2 * ModelLocator.dpiFactor
    rightPadding: 2 * ModelLocator.dpiFactor
    implicitWidth: Math.max(64 * ModelLocator.dpiFactor, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(43 * ModelLocator.dpiFactor, implicitContentHeight + topPadding + bottomPadding)
    font.pixelSize: 14 * ModelLocator.dpiFactor

    contentItem: Column {
        spacing: root.spacing
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.iconFamily !== "" || String(root.icon.source) !== ""
            // Without a text the icon takes the whole button.
            height: root.text !== "" ? 24 * ModelLocator.dpiFactor
                                     : root.availableHeight
            width: height
            DpiImage {
                anchors.fill: parent
                visible: root.iconFamily !== ""
                family: root.iconFamily
            }
            Image {
                anchors.fill: parent
                visible: root.iconFamily === ""
                source: root.icon.source
                fillMode: Image.PreserveAspectFit
            }
        }
        Text {
            width: parent.width
            visible: root.text !== ""
            text: root.text
            font: root.font
            color: root.fontColor
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
