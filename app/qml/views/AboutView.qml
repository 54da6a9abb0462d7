import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../component"

// The about page with the date of the question set.
TextPageScreen {
    id: root

    extra: Label {
        color: "white"
        text: "Stand der Fragen: " + (root.view as AboutView).questionsDateString
    }
}
