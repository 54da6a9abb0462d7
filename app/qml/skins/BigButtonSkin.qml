import QtQuick
import Quiz.Core
import "parts"

// The big gradient button of the menus; colours read once, when the button is created.
GradientButton {
    id: root

    fillColor: PropertyColors.color("bigButtonFillColor")
    fillColor2: PropertyColors.color("bigButtonFillColor2")
    borderColor: PropertyColors.color("bigButtonBorderColor")
    fontColor: "#0A1A3F"
}
