import QtQuick
import Quiz.Core
import "parts"

// The way-on button of the wrong-answer panel, in the big button's colours; has measureMe.
GradientButton {
    id: root

    fillColor: PropertyColors.color("bigButtonFillColor")
    fillColor2: PropertyColors.color("bigButtonFillColor2")
    borderColor: PropertyColors.color("bigButtonBorderColor")
    fontColor: "#0A1A3F"
}
