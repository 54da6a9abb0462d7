import QtQuick
import Quiz.Core
import "../skins"

// Two dialog buttons, the accepting one first: side by side when both labels fit in half of
// availableWidth, else one above the other, each the full width.
Grid {
    id: root

    required property real availableWidth
    required property string okLabel
    required property string cancelLabel
    property string okAccessibleName: okLabel
    property real buttonHeight: 48 * ModelLocator.dpiFactor
    property real fontSize: 17 * ModelLocator.dpiFactor
    readonly property real margin: 14 * ModelLocator.dpiFactor
    readonly property real halfWidth: (availableWidth - 2 * margin - columnSpacing) / 2
    readonly property real labelRoom: halfWidth - 2 * okButton.horizontalPadding
    readonly property bool sideBySide: okMetrics.advanceWidth <= labelRoom && cancelMetrics.advanceWidth <= labelRoom
    readonly property real buttonWidth: sideBySide ? halfWidth : availableWidth - 2 * margin

    // The first button was pressed.
    signal okClicked()
    // The second button was pressed.
    signal cancelClicked()

    columns: sideBySide ? 2 : 1
    columnSpacing: 10 * ModelLocator.dpiFactor
    rowSpacing: 8 * ModelLocator.dpiFactor

    TextMetrics { id: okMetrics; font: okButton.font; text: okButton.text }
    TextMetrics { id: cancelMetrics; font: cancelButton.font; text: cancelButton.text }

    BigButtonSkin {
        id: okButton
        text: root.okLabel
        accessibleName: root.okAccessibleName
        width: root.buttonWidth
        height: root.buttonHeight
        font.pixelSize: root.fontSize
        onClicked: root.okClicked()
    }
    HighscoreButtonSkin {
        id: cancelButton
        text: root.cancelLabel
        width: root.buttonWidth
        height: root.buttonHeight
        font.pixelSize: root.fontSize
        onClicked: root.cancelClicked()
    }
}
