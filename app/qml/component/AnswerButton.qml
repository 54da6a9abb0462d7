import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// One answer: its display letter, a vertical line and the answer text on the quiz's five-colour gradient;
// one colour while pressed, the five colours again when the finger slides off. Once marked, a tick or a
// cross beside the text says right or wrong by shape as well as by the letter's colour.
Item {
    id: root

    required property string label
    required property string text
    property color letterColor: "white"
    // Drawn at full strength; a dimmed answer is neither on offer nor part of the answer given.
    property bool bright: true
    // Takes taps now (the press look shows only then).
    property bool pressable: true
    // "right", "wrong" or "" for the sign beside the text.
    property string sign: ""
    property string accessibleName: label + " " + text
    property string accessibleDescription: ""
    property int textSize: 15 * ModelLocator.dpiFactor
    property int letterSize: 20 * ModelLocator.dpiFactor
    property real letterWidth: 36 * ModelLocator.dpiFactor
    readonly property real textHeight: answerLabel.implicitHeight
    readonly property bool down: mouse.containsPress && pressable
    // On the pressed colour the text takes black or white, whichever reads better there.
    readonly property color downTextColor: PropertyColors.readableOn("gradientDownAnswerButton")
    // Tapped, or pressed by a screen reader.
    signal clicked()

    implicitHeight: Math.max(48 * ModelLocator.dpiFactor, answerLabel.implicitHeight + 16 * ModelLocator.dpiFactor)
    opacity: bright ? 1 : 0.35
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked()

    Rectangle {
        id: rect
        anchors.fill: parent
        radius: 8 * ModelLocator.dpiFactor
        border.color: Qt.rgba(1, 1, 1, 0.5)
        border.width: Math.max(1, ModelLocator.dpiFactor)
        gradient: root.down ? downGradient : restGradient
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
        color: root.down ? root.downTextColor : root.letterColor
        font.bold: true
        font.pixelSize: root.letterSize
        Accessible.ignored: true
    }
    Rectangle {
        id: line
        x: letterButton.width
        y: 0
        width: Math.max(1, ModelLocator.dpiFactor)
        height: root.height - 1
        color: root.down ? root.downTextColor : Qt.rgba(1, 1, 1, 0.5)
    }
    Label {
        id: answerLabel
        anchors.left: line.right
        anchors.leftMargin: 8 * ModelLocator.dpiFactor
        anchors.right: sign.left
        anchors.rightMargin: 6 * ModelLocator.dpiFactor
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        text: root.text
        color: root.down ? root.downTextColor : "white"
        font.pixelSize: root.textSize
        Accessible.ignored: true
    }
    // The space of the sign is kept while the answer is open, so marking it never moves the text.
    AnswerSign {
        id: sign
        anchors.right: parent.right
        anchors.rightMargin: 8 * ModelLocator.dpiFactor
        anchors.verticalCenter: parent.verticalCenter
        width: root.letterSize
        height: width
        kind: root.sign
        discColor: root.letterColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: root.clicked()
    }
    // Drawn inside the box: the answer area clips what lies outside it.
    FocusMark { anchors.margins: 2 * ModelLocator.dpiFactor }
}
