import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quiz.Core
import "../skins"

// The panel after a wrong answer: a heading, the hint (a button to its web page when it has a link,
// otherwise plain text) and the button that goes on. Its height is at least minimumHeight and grows
// with a long hint; the screen places it.
Rectangle {
    id: root

    property WrongPointer pointer
    property bool tablet: false
    // The panel's share of the screen, which a long hint may exceed.
    property real minimumHeight: 0
    // The height of the button that goes on.
    property real nextButtonHeight: 0
    readonly property real f: ModelLocator.dpiFactor
    readonly property real fontSize: (tablet ? 20 : 14) * f
    // The hint takes at least 36 % of the panel's least height, more when its text needs it.
    readonly property real hintMinimumHeight: Math.ceil(0.36 * minimumHeight)

    // The button that goes on counts from the start, so the panel keeps its height when it appears.
    height: Math.max(minimumHeight, content.implicitHeight + 2 * content.anchors.margins
                     + (nextButton.visible ? 0 : nextButtonHeight + content.spacing))
    radius: 12 * f
    color: "#f20a1a3f"
    border.color: "#f2b705"
    border.width: 2 * f

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 10 * root.f
        spacing: 6 * root.f

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Gut zu wissen"
            color: "#ffd34d"
            font.bold: true
            font.pixelSize: (root.tablet ? 22 : 16) * root.f
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        HintButtonSkin {
            id: hintButton
            objectName: "hintButton"
            visible: !!root.pointer && root.pointer.hintButtonIncludeInLayout && root.pointer.link !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: Math.max(implicitHeight, root.hintMinimumHeight)
            text: root.pointer ? root.pointer.hintButtonLabel : ""
            accessibleName: text
            Accessible.description: "Öffnet die Webseite zum Hinweis"
            font.pixelSize: root.fontSize
            font.underline: true
            onClicked: root.pointer.onHintButton()
        }
        MyLabel {
            id: hintLabel
            objectName: "hintLabel"
            visible: !!root.pointer && root.pointer.hintLabelIncludeInLayout
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: Math.max(implicitHeight, root.hintMinimumHeight)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: root.fontSize
            text: root.pointer ? root.pointer.hintButtonLabel : ""
        }
        HintNextButtonSkin {
            id: nextButton
            objectName: "panelNextButton"
            visible: !!root.pointer && root.pointer.nextButtonVisible
            Layout.fillWidth: true
            Layout.preferredHeight: root.nextButtonHeight
            text: root.pointer ? root.pointer.nextButtonLabel : ""
            font.pixelSize: (root.tablet ? 24 : 18) * root.f
            onClicked: root.pointer.onNextButton()
            // It comes with the slide-in; the keyboard goes on from here.
            onVisibleChanged: if (visible) forceActiveFocus(Qt.OtherFocusReason)
        }
    }
}
