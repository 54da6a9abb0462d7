import QtQuick
import Quiz.Core

// A text label that can be told to measure its text again (measureMe), for layouts that read its
// height right after changing its text or width.
Text {
    id: root

    function measureMe() { forceLayout() }

    color: "#1E2430"
    font.pixelSize: 16 * ModelLocator.dpiFactor
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
