import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quiz.Core

// The panel after a wrong answer: a heading, the hint (a button to its web page when it has a link,
// otherwise plain text) and the button that goes on.
Rectangle {
    id: root

    property WrongPointer pointer
    property bool tablet: false
    readonly property real f: ModelLocator.dpiFactor

    implicitHeight: content.implicitHeight + 24 * f
    radius: 12 * f
    color: "#f20a1a3f"
    border.color: "#f2b705"
    border.width: 2

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12 * root.f
        spacing: 8 * root.f

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Gut zu wissen"
            color: "#ffd34d"
            font.bold: true
            font.pixelSize: (root.tablet ? 22 : 16) * root.f
        }
        Button {
            id: hintButton
            visible: !!root.pointer && root.pointer.hintButtonIncludeInLayout && root.pointer.link !== ""
            Layout.fillWidth: true
            contentItem: Label {
                text: root.pointer ? root.pointer.hintButtonLabel : ""
                wrapMode: Text.WordWrap
                color: "white"
                font.underline: true
                font.pixelSize: (root.tablet ? 20 : 14) * root.f
            }
            background: Rectangle { color: hintButton.pressed ? "#3474db" : "#17408c"; radius: 8 * root.f }
            onClicked: root.pointer.onHintButton()
        }
        Label {
            id: hintLabel
            visible: !!root.pointer && root.pointer.hintLabelIncludeInLayout
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: (root.tablet ? 20 : 14) * root.f
            text: root.pointer ? root.pointer.hintButtonLabel : ""
        }
        NextButton {
            visible: !!root.pointer && root.pointer.nextButtonVisible
            Layout.fillWidth: true
            Layout.preferredHeight: (root.tablet ? 60 : 48) * root.f
            tablet: root.tablet
            label: root.pointer ? root.pointer.nextButtonLabel : ""
            onClicked: root.pointer.onNextButton()
        }
    }
}
