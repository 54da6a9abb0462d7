import QtQuick
import Quiz.Core
import "../component"

// The about page with the date of the question set.
TextPageScreen {
    id: root

    extra: Text {
        width: parent ? parent.width : implicitWidth
        color: "white"
        font.pixelSize: 15 * ModelLocator.dpiFactor
        wrapMode: Text.WordWrap
        text: "Stand der Fragen: " + (root.view as AboutView).questionsDateString
    }
}
