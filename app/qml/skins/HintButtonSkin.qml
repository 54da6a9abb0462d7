import QtQuick
import Quiz.Core
import "parts"

// The hint of the wrong-answer panel as a button: a centred label wrapped over as many lines as it
// needs, 10 pixels narrower than the button; measureMe fits the button's height to it.
GradientButton {
    id: root

    fillColor: PropertyColors.color("highscoreButtonFillColor")
    fillColor2: PropertyColors.color("highscoreButtonFillColor2")
    borderColor: PropertyColors.color("highscoreButtonBorderColor")
    multiLine: true
    leftPadding: 5
    rightPadding: 5
    font.bold: false
}
