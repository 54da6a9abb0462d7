import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import ".."

// A button drawn by a gradient skin: colour 1 over colour 2 with the stops at 120 and 180 of 255, a flat
// fill of colour 1 while down, the ButtonBorderSkin160 frame, and the fill inset by the border size.
KitButton {
    id: root

    property color fillColor: "white"
    property color fillColor2: "white"
    // Transparent: the skin has no border line.
    property color borderColor: "transparent"
    property color fontColor: "white"
    property real downOpacity: 0.6
    property real cornerRadius: 0
    property int borderSize: 1
    property bool multiLine: false

    // Makes the label measure its text again at once; implicitHeight then fits it.
    function measureMe() { (root.contentItem as Text).forceLayout() }

    // At least the border frame's 146 wide and a tap target of 48 units high.
    implicitWidth: Math.max(146 * ModelLocator.dpiFactor, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48 * ModelLocator.dpiFactor, implicitContentHeight + topPadding + bottomPadding)
    padding: 6 * ModelLocator.dpiFactor
    opacity: enabled ? 1 : 0.5
    font.pixelSize: 18 * ModelLocator.dpiFactor
    font.bold: true

    background: Item {
        Rectangle {
            x: root.borderSize
            y: root.borderSize
            width: parent.width + 1 - 2 * root.borderSize
            height: parent.height + 1 - 2 * root.borderSize
            radius: root.cornerRadius
            color: root.fillColor
            opacity: root.down ? root.downOpacity : 1
            gradient: root.down ? null : fill
        }
        Rectangle {
            x: root.borderSize
            y: root.borderSize
            width: parent.width + 1 - 2 * root.borderSize
            height: parent.height + 1 - 2 * root.borderSize
            radius: root.cornerRadius
            color: "transparent"
            border.width: root.borderColor.a > 0 ? 1 : 0
            border.color: root.borderColor
        }
        ButtonBorderSkin160 { anchors.fill: parent }
    }
    contentItem: Text {
        text: root.text
        font: root.font
        color: root.fontColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: root.multiLine ? Text.WordWrap : Text.NoWrap
        elide: root.multiLine ? Text.ElideNone : Text.ElideRight
    }

    Gradient {
        id: fill
        GradientStop { position: 120 / 255; color: root.fillColor }
        GradientStop { position: 180 / 255; color: root.fillColor2 }
    }
}
