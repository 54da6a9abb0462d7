import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core

// Contact: leads on to the imprint.
Item {
    id: root

    required property Core.ContactView view

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]

    Rectangle { anchors.fill: parent; color: "#0F2A5F" }
    ToolButton {
        text: "‹"
        font.pixelSize: 32
        opacity: pressed ? 0.8 : 1
        onClicked: root.view.onBackButton(null)
    }
    Button {
        anchors.centerIn: parent
        text: "Impressum"
        onClicked: root.view.onImpressum()
    }
}
