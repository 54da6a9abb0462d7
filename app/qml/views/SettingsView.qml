pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The settings screen: a header with the back step, switches for sound and usage tracking, and the
// button that asks to delete the local highscore. On a tablet the content is drawn at double scale.
Item {
    id: root

    required property Core.SettingsView view
    readonly property var frame: view.frameLayout(height)

    state: view.state
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: content; scale: 2; width: root.width / 2 }
        }
    ]

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#F4F6FA" }
            GradientStop { position: 1; color: "#DDE3EE" }
        }
    }

    BackHeader {
        id: header
        width: root.width
        height: root.frame.headerHeight
        title: "Einstellungen"
        titlePixelSize: (root.state === "tablet" ? 32 : 22) * ModelLocator.dpiFactor
        onBack: event => root.view.onBackButton(event)
    }

    Column {
        id: content
        y: root.frame.contentY
        width: root.width
        transformOrigin: Item.TopLeft
        padding: 16 * ModelLocator.dpiFactor
        spacing: 18 * ModelLocator.dpiFactor

        Repeater {
            model: [
                { label: "Sound", key: "sound" },
                { label: "Anonyme Nutzungsstatistik", key: "tracking" }
            ]
            delegate: Item {
                required property var modelData
                width: content.width - 2 * content.padding
                height: toggle.height

                MyLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - toggle.width - 8 * ModelLocator.dpiFactor
                    text: parent.modelData.label
                }
                MyToggleSwitchSkin {
                    id: toggle
                    text: parent.modelData.label
                    anchors.right: parent.right
                    checked: parent.modelData.key === "sound" ? ModelLocator.soundOn : ModelLocator.trackingOn
                    onToggled: parent.modelData.key === "sound" ? root.view.onSoundSwitch(checked) : root.view.onTrackingSwitch(checked)
                }
            }
        }
        MyLabel {
            width: content.width - 2 * content.padding
            text: "Die Nutzungsstatistik ist anonym und hilft uns, das Quiz zu verbessern."
            font.pixelSize: 13 * ModelLocator.dpiFactor
            color: "#5A6270"
        }
        BigButtonSkin {
            id: okButton
            width: content.width - 2 * content.padding
            text: "Lokale Highscores löschen"
            onClicked: root.view.onResetButton()
        }
    }
}
