import QtQuick
import Quiz.Core
import "parts"

// The gradient button of the highscore screens; colours read once, when the button is created.
GradientButton {
    id: root

    fillColor: PropertyColors.color("highscoreButtonFillColor")
    fillColor2: PropertyColors.color("highscoreButtonFillColor2")
    borderColor: PropertyColors.color("highscoreButtonBorderColor")
}
