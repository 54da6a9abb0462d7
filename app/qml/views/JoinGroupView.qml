import QtQuick
import "../component"

// Joining a highscore group by its code, typed or brought by an invitation link.
GroupFormScreen {
    id: root

    title: "Gruppe beitreten"
    explanation: "Geben Sie den Code der Gruppe ein, den Sie erhalten haben."
    buttonLabel: "beitreten"
}
