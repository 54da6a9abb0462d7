import QtQuick
import Quiz.Core

// The progress dots of a game with the two marker ellipses on the current question.
Item {
    id: root

    required property Bullets bullets

    implicitHeight: 20
    implicitWidth: 40 + (bullets.dots.length > 0 ? bullets.dots[bullets.dots.length - 1] : 0)

    Repeater {
        model: root.bullets.dots
        delegate: Rectangle {
            required property int modelData
            x: modelData
            y: 0
            width: 5
            height: 5
            radius: 2.5
            color: "#dddddd"
            border.width: 1
            border.color: Qt.rgba(0xdd / 255, 0xdd / 255, 0xdd / 255, 0.75)
        }
    }
    Rectangle {
        x: root.bullets.ellipse1X
        y: -4
        width: 13
        height: 13
        radius: 6.5
        color: "transparent"
        border.width: 2
        border.color: "#f2b705"
    }
    Rectangle {
        x: root.bullets.ellipse2X
        y: -1
        width: 7
        height: 7
        radius: 3.5
        color: "#f2b705"
    }
}
