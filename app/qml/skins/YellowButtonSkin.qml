import QtQuick
import "parts"

// A light button from white to 0xF1F1F1, flat white while down; reads no property keys.
GradientButton {
    id: root

    fillColor: "white"
    fillColor2: "#F1F1F1"
    downOpacity: 1
    fontColor: "#0A1A3F"
}
