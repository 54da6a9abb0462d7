import QtQuick
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// Contact: leads on to the imprint.
Item {
    id: root

    required property Core.ContactView view
    readonly property bool tablet: view.state === "tablet"
    readonly property real dp: ModelLocator.dpiFactor

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]

    Rectangle { anchors.fill: parent; color: "#0F2A5F" }
    IconButton {
        accessibleName: "Zurück"
        x: 4 * root.dp
        y: 4 * root.dp
        width: (root.tablet ? 56 : 48) * root.dp
        height: width
        opacity: down ? 0.8 : 1
        contentItem: DpiImage { family: "iconArrow" }
        onClicked: root.view.onBackButton(null)
    }
    BigButtonSkin {
        anchors.centerIn: parent
        width: (root.tablet ? 320 : 240) * root.dp
        height: (root.tablet ? 60 : 48) * root.dp
        text: "Impressum"
        onClicked: root.view.onImpressum()
    }
}
