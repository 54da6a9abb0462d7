import QtQuick
import "../component"

// Creating a highscore group: its name, then "erstellen".
GroupFormScreen {
    id: root

    title: "Gruppe erstellen"
    explanation: "Wie soll Ihre Gruppe heißen? Nach dem Erstellen erhalten Sie einen Code, mit dem Freunde beitreten können."
    buttonLabel: "erstellen"
}
