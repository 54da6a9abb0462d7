import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// A one-line label of the highscore screens: the ranking rows and the titles of the group selection.
// Its size counts in units of the 160-dpi design, times the DPI factor: 22 on a tablet, phoneSize on a
// phone (8, the date 6). On a phone that size is never below 15 px, under which a line is not readable
// at DPI factor 1. A text too wide for the label shrinks (fontSizeMode) down to 12 × the DPI factor on a
// tablet, 12 px on a phone, and is then cut with an ellipsis.
Label {
    required property bool tablet
    // The phone size in units of the design.
    property real phoneSize: 8

    font.pixelSize: tablet ? 22 * ModelLocator.dpiFactor : Math.max(phoneSize * ModelLocator.dpiFactor, 15)
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: tablet ? 12 * ModelLocator.dpiFactor : 12
    maximumLineCount: 1
    elide: Text.ElideRight
}
