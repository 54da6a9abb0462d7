import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// A label-only button whose label takes the style named "<stylePrefix><State>Style" for its state
// (up, over, down, disabled).
KitButton {
    id: root

    required property string stylePrefix
    // Up, Over, Down or Disabled, from the button's state.
    property bool over: hovered
    readonly property string skinState: !enabled ? "Disabled" : down ? "Down" : over ? "Over" : "Up"
    readonly property string styleName: stylePrefix + skinState + "Style"
    readonly property var style: styles[styleName] || ({ color: "black", underline: false })

    readonly property var styles: ({
        frontLinkButtonUpStyle: { color: "#FFFFFF", underline: false },
        frontLinkButtonOverStyle: { color: "#FFD34D", underline: true },
        frontLinkButtonDownStyle: { color: "#F2B705", underline: true },
        frontLinkButtonDisabledStyle: { color: "#9AA3B5", underline: false },
        linkButtonUpStyle: { color: "#1F56B5", underline: true },
        linkButtonOverStyle: { color: "#2E6BD1", underline: true },
        linkButtonDownStyle: { color: "#0F2A5F", underline: true },
        linkButtonDisabledStyle: { color: "#8A8F99", underline: false }
    })

    padding: 4 * ModelLocator.dpiFactor
    font.pixelSize: 16 * ModelLocator.dpiFactor
    background: null
    contentItem: Text {
        text: root.text
        font.pixelSize: root.font.pixelSize
        font.underline: root.style.underline
        color: root.style.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
