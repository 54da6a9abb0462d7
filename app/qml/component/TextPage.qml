import QtQuick
import Quiz.Core

// One text page (about, imprint): rich text of the page's HTML subset, full width, line height 24, not
// editable; its links open outside the app.
Text {
    id: root

    required property AbstractView view
    required property string markup

    width: parent ? parent.width : implicitWidth
    text: markup
    textFormat: Text.RichText
    wrapMode: Text.WordWrap
    lineHeight: 24
    lineHeightMode: Text.FixedHeight
    color: "#1E2430"
    font.pixelSize: 15 * ModelLocator.dpiFactor
    onLinkActivated: link => root.view.openLink(link)
}
