import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// A one-line label of the highscore screens: the ranking rows and the titles of the group selection.
// Its size counts in units of the 160-dpi design, times the DPI factor: 22 on a tablet, phoneSize on a
// phone (8, the date 6). On a phone that size is never below 15 px, under which a line is not readable
// at DPI factor 1. A text too wide for the label shrinks (fontSizeMode) until it fits.
Label {
    required property bool tablet
    // The phone size in units of the design.
    property real phoneSize: 8

    font.pixelSize: tablet ? 22 * ModelLocator.dpiFactor : Math.max(phoneSize * ModelLocator.dpiFactor, 15)
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 1
    maximumLineCount: 1
    elide: Text.ElideRight
}
