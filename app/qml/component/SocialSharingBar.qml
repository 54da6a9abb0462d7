pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../skins"

// The share bar: one control each for Facebook (only when the quiz enables it), Twitter, WhatsApp and
// the device's share facility, side by side and centred in the bar's width.
Item {
    id: root

    required property Core.SocialSharing bar
    property color textColor: "white"
    readonly property real f: ModelLocator.dpiFactor
    readonly property bool tablet: state === "tablet"
    // Each control is socialButtonWidth × 2 device-independent pixels wide (1.5 times that on a tablet),
    // never wider than its share of the bar.
    readonly property int count: bar.facebookVisible ? 4 : 3
    readonly property real controlWidth: Math.min(width / count, bar.socialButtonWidth * 2 * f * (tablet ? 1.5 : 1))

    implicitHeight: (tablet ? 72 : 50) * f
    state: bar.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]

    Row {
        anchors.centerIn: parent
        height: parent.height
        Repeater {
            model: [
                { name: "Facebook", family: "iconFacebook", shown: root.bar.facebookVisible, share: () => root.bar.facebookShare() },
                { name: "Twitter", family: "iconTwitter", shown: true, share: () => root.bar.twitterShare() },
                { name: "WhatsApp", family: "iconShare", shown: true, share: () => root.bar.whatsAppShare() },
                { name: "Teilen", family: "iconGenericShare", shown: true, share: () => root.bar.genericShare() }
            ]
            delegate: IconButton {
                id: control
                required property var modelData
                visible: modelData.shown
                accessibleName: modelData.name
                width: root.controlWidth
                height: root.height
                opacity: pressed ? 0.8 : 1
                onClicked: modelData.share()
                contentItem: Column {
                    spacing: 2 * root.f
                    DpiImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        family: control.modelData.family
                        height: root.height * 0.6
                        width: height
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: control.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: control.modelData.name
                        color: root.textColor
                        font.pixelSize: (root.tablet ? 16 : 11) * root.f
                    }
                }
            }
        }
    }
}
