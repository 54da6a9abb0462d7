import QtQuick
import Quiz.Core
import "parts"

// The "nochmal spielen" or "weiter" button after a wrong answer without a hint: a second line above the
// label, in wrongAnswerColor, tells that the answer was wrong. The line's size follows the property
// loader's tablet flag; every size scales with the DPI factor.
GradientButton {
    id: root

    readonly property string wrongAnswerText: "Das war leider die falsche Antwort!"
    readonly property real f: ModelLocator.dpiFactor

    fillColor: PropertyColors.color("newGameButtonFillColor")
    fillColor2: PropertyColors.color("newGameButtonFillColor2")
    fontColor: PropertyColors.color("newGameButtonFontColor")
    downOpacity: 1
    cornerRadius: 4 * f
    topPadding: 25 * f
    implicitWidth: Math.max(secondLine.width + 10 * f, implicitContentWidth + leftPadding + rightPadding)
    Accessible.description: wrongAnswerText

    state: PropertyFileLoader.tablet ? "tablet" : "phone"
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: secondLine; width: 360 * root.f; font.pixelSize: 18 * root.f }
        }
    ]

    Text {
        id: secondLine
        objectName: "wrongAnswerLine"
        parent: root
        x: (root.width - width) / 2
        y: 7 * root.f
        width: 245 * root.f
        height: 20 * root.f
        text: root.wrongAnswerText
        color: PropertyColors.color("wrongAnswerColor")
        font.pixelSize: 14 * root.f
        font.bold: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
