import QtQuick
import Quiz.Core
import Quiz.Core as Core
import "../skins"

// The create and the join screen: header with the back step, a line of explanation, the framed input
// field and the button that sends it. On a tablet the fonts and the field are larger.
Item {
    id: root

    required property Core.GroupFormView view
    required property string title
    required property string explanation
    required property string buttonLabel
    readonly property bool tablet: view.state === "tablet"
    readonly property real f: ModelLocator.dpiFactor
    readonly property var frame: view.frameLayout(height)

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]
    Keys.onBackPressed: (event) => view.onBackButton(event)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#F4F6FA" }
            GradientStop { position: 1; color: "#DDE3EE" }
        }
    }

    BackHeader {
        width: root.width
        height: root.frame.headerHeight
        title: root.title
        titlePixelSize: (root.tablet ? 32 : 22) * root.f
        onBack: event => root.view.onBackButton(event)
    }

    Column {
        y: root.frame.contentY + (root.tablet ? 40 : 20) * root.f
        x: (root.tablet ? 60 : 16) * root.f
        width: root.width - 2 * x
        spacing: (root.tablet ? 28 : 16) * root.f

        MyLabel {
            width: parent.width
            text: root.explanation
            font.pixelSize: (root.tablet ? 26 : 16) * root.f
        }
        Rectangle {
            width: parent.width
            height: (root.tablet ? 70 : 48) * root.f
            radius: (root.tablet ? 10 : 5) * root.f
            border.width: root.tablet ? 2 : 1
            border.color: "#9AA3B5"
            color: "white"

            OrvoInputField {
                anchors.fill: parent
                leftPadding: 8 * root.f
                rightPadding: 8 * root.f
                field: root.view.field
                fontSize: (root.tablet ? 30 : 20) * root.f
            }
        }
        HighscoreButtonSkin {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width * (root.tablet ? 0.5 : 0.7)
            height: (root.tablet ? 64 : 48) * root.f
            font.pixelSize: (root.tablet ? 28 : 18) * root.f
            text: root.buttonLabel
            onClicked: root.view.onSubmit()
        }
    }
}
