import QtQuick
import Quiz.Core
import "parts"

// The "nochmal spielen" or "weiter" button after a wrong answer without a hint: a second line above the
// label tells that the answer was wrong. The line's size follows the property loader's tablet flag.
GradientButton {
    id: root

    readonly property string wrongAnswerText: "Das war leider die falsche Antwort!"

    fillColor: PropertyColors.color("newGameButtonFillColor")
    fillColor2: PropertyColors.color("newGameButtonFillColor2")
    fontColor: PropertyColors.color("newGameButtonFontColor")
    downOpacity: 1
    cornerRadius: 4
    topPadding: 25
    implicitWidth: Math.max(secondLine.width + 10, implicitContentWidth + leftPadding + rightPadding)

    state: PropertyFileLoader.tablet ? "tablet" : "phone"
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: secondLine; width: 360; font.pixelSize: 18 }
        }
    ]

    Text {
        id: secondLine
        parent: root
        x: (root.width - width) / 2
        y: 7
        width: 245
        height: 20
        text: root.wrongAnswerText
        color: PropertyColors.color("wrongAnswerColor")
        font.pixelSize: 14
        font.bold: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
