import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// The button that goes on after a wrong answer: a headline above its label on the new-game colours.
Item {
    id: root

    property string label
    property string headline
    property bool tablet: false
    readonly property real f: ModelLocator.dpiFactor
    // Tapped.
    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: headline
    Accessible.onPressAction: if (enabled) clicked()
    activeFocusOnTab: true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Rectangle {
        anchors.fill: parent
        radius: 10 * root.f
        opacity: mouse.pressed ? 0.85 : 1
        gradient: Gradient {
            GradientStop { position: 0; color: PropertyColors.color("newGameButtonFillColor") }
            GradientStop { position: 1; color: PropertyColors.color("newGameButtonFillColor2") }
        }
    }
    Column {
        anchors.centerIn: parent
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.headline !== ""
            text: root.headline
            color: PropertyColors.color("newGameButtonFontColor")
            font.pixelSize: (root.tablet ? 16 : 11) * root.f
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            color: PropertyColors.color("newGameButtonFontColor")
            font.bold: true
            font.pixelSize: (root.tablet ? 24 : 18) * root.f
        }
    }
    MouseArea { id: mouse; anchors.fill: parent; onClicked: root.clicked() }
    FocusMark {}
}
