import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// One answer: its display letter, a vertical line and the answer text on the quiz's five-colour gradient;
// one colour while pressed.
Item {
    id: root

    required property string label
    required property string text
    property color letterColor: "white"
    property int textSize: 15 * ModelLocator.dpiFactor
    property int letterSize: 20 * ModelLocator.dpiFactor
    property real letterWidth: 36 * ModelLocator.dpiFactor
    readonly property real textHeight: answerLabel.implicitHeight
    // Tapped while enabled.
    signal clicked()

    implicitHeight: Math.max(48 * ModelLocator.dpiFactor, answerLabel.implicitHeight + 16 * ModelLocator.dpiFactor)
    opacity: enabled ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.name: label + " " + text
    Accessible.onPressAction: if (enabled) clicked()

    Rectangle {
        id: rect
        anchors.fill: parent
        radius: 8 * ModelLocator.dpiFactor
        border.color: Qt.rgba(1, 1, 1, 0.5)
        border.width: 1
        gradient: mouse.pressed ? downGradient : restGradient
    }
    Gradient {
        id: restGradient
        GradientStop { position: 0.0; color: PropertyColors.color("gradient1AnswerButton") }
        GradientStop { position: 0.25; color: PropertyColors.color("gradient2AnswerButton") }
        GradientStop { position: 0.5; color: PropertyColors.color("gradient3AnswerButton") }
        GradientStop { position: 0.75; color: PropertyColors.color("gradient4AnswerButton") }
        GradientStop { position: 1.0; color: PropertyColors.color("gradient5AnswerButton") }
    }
    Gradient {
        id: downGradient
        GradientStop { position: 0.0; color: PropertyColors.color("gradientDownAnswerButton") }
        GradientStop { position: 1.0; color: PropertyColors.color("gradientDownAnswerButton") }
    }

    Label {
        id: letterButton
        width: root.letterWidth
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.label
        color: root.letterColor
        font.bold: true
        font.pixelSize: root.letterSize
    }
    Rectangle {
        id: line
        x: letterButton.width
        y: 0
        width: 1
        height: root.height - 1
        color: Qt.rgba(1, 1, 1, 0.5)
    }
    Label {
        id: answerLabel
        anchors.left: line.right
        anchors.leftMargin: 8 * ModelLocator.dpiFactor
        anchors.right: parent.right
        anchors.rightMargin: 8 * ModelLocator.dpiFactor
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        text: root.text
        color: "white"
        font.pixelSize: root.textSize
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
