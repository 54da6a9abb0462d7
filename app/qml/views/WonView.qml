pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The screen after a won game: the total rising with each joker bonus, then the ways on.
Item {
    id: root

    required property Core.WonView view
    readonly property real f: ModelLocator.dpiFactor
    readonly property bool tablet: view.state === "tablet"
    readonly property string density: String(ModelLocator.runtimeDPI || 160)

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]
    Keys.onBackPressed: (event) => view.onBackButton(event)

    Image {
        anchors.fill: parent
        visible: !vectorBackground.active
        source: PropertyFileLoader.getImage("homeScreenBackgroundImage400").url
        fillMode: Image.PreserveAspectCrop
    }
    // The quiz's brand: built-in vector graphics when the properties name them, else the bitmaps.
    Loader {
        id: vectorBackground
        anchors.fill: parent
        active: String(source) !== ""
        source: BrandLayout.graphicSource("backgroundImage")
    }
    Loader {
        id: vectorLogo
        readonly property rect place: BrandLayout.vectorLogoRect(root.width, root.height)
        active: String(source) !== ""
        source: BrandLayout.graphicSource("logo")
        x: place.x
        y: place.y
        width: place.width
        height: place.height
        z: 1
    }
    Image {
        id: logoImgPng
        visible: !vectorLogo.active
        anchors.top: parent.top
        anchors.topMargin: 24 * root.f
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.7
        fillMode: Image.PreserveAspectFit
        source: PropertyFileLoader.getImage("logoPng" + root.density).url
    }

    // The footer's place, in units of the DPI factor: on a phone at least 567 high at 470 with the share
    // bar ending at 450, on a lower phone at 440, on a tablet (content at twice its size) at 450 with the
    // share bar ending at 425. A footer that would not fit on the screen rests on its bottom edge.
    readonly property real unit: root.f * (root.tablet ? 2 : 1)
    readonly property bool tallPhone: root.height / root.f >= 567
    readonly property real footerY: Math.min((root.tablet ? 450 : root.tallPhone ? 470 : 440) * root.unit,
                                             root.height - footer.height)
    readonly property real shareBarBottom: root.tablet ? 425 * root.unit
                                         : root.tallPhone ? 450 * root.unit : root.footerY - 6 * root.f
    readonly property real logoBottom: vectorLogo.active ? vectorLogo.y + vectorLogo.height
                                                         : logoImgPng.y + logoImgPng.paintedHeight
    readonly property real buttonHeight: (root.tablet ? 60 : 48) * root.f

    // The title, the total and the bonus caption over the buttons. Every row keeps its height whether it
    // shows something or not, so the total stays where it is while the caption changes and the buttons
    // appear.
    Column {
        id: scoreBlock
        readonly property real areaTop: root.logoBottom + 8 * root.f
        readonly property real areaHeight: socialSharing.y - 8 * root.f - areaTop
        x: (parent.width - width) / 2
        y: areaTop + Math.max(0, (areaHeight - height) / 2)
        width: parent.width * 0.9
        spacing: 8 * root.f

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Gewonnen!"
            color: "#ffd34d"
            font.bold: true
            font.pixelSize: (root.tablet ? 48 : 30) * root.f
        }
        Label {
            id: pointsTotal
            objectName: "pointsTotal"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: GermanNumber.grouped(ModelLocator.points) + " Punkte"
            color: "white"
            font.bold: true
            font.pixelSize: (root.tablet ? 40 : 26) * root.f
        }
        Label {
            id: pointsInfo
            width: parent.width
            height: pointsInfoMetrics.height
            horizontalAlignment: Text.AlignHCenter
            text: root.view.pointsInfo
            color: "#ffd34d"
            font.pixelSize: (root.tablet ? 26 : 18) * root.f
            FontMetrics { id: pointsInfoMetrics; font: pointsInfo.font }
        }
        Item {
            width: parent.width
            height: 2 * root.buttonHeight + buttons.spacing
            Column {
                id: buttons
                width: parent.width
                spacing: 8 * root.f
                BigButtonSkin {
                    id: newGameButton
                    objectName: "newGameButton"
                    visible: root.view.newGameButtonVisible
                    width: parent.width
                    height: root.buttonHeight
                    font.pixelSize: (root.tablet ? 26 : 16) * root.f
                    text: "Neues Spiel"
                    onClicked: root.view.onNewGame()
                }
                HighscoreButtonSkin {
                    id: highscoreButton
                    objectName: "highscoreButton"
                    visible: root.view.highscoreButtonVisible
                    width: parent.width
                    height: root.buttonHeight
                    font.pixelSize: (root.tablet ? 26 : 16) * root.f
                    text: "In den Highscore eintragen"
                    onClicked: root.view.onHighscore()
                }
            }
        }
    }

    // The share bar, once the bonuses have been added.
    SocialSharingBar {
        id: socialSharing
        visible: root.view.sharingVisible
        y: root.shareBarBottom - height
        width: parent.width
        bar: root.view.socialSharing
        state: root.view.state
    }

    Row {
        id: footer
        objectName: "footer"
        y: root.footerY
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16 * root.f
        Repeater {
            model: [
                { text: "Über", open: () => root.view.onAbout() },
                { text: "Impressum", open: () => root.view.onImpressum() },
                { text: "Einstellungen", open: () => root.view.onSettings() }
            ]
            delegate: FrontLinkButton {
                id: link
                required property var modelData
                // At least 7 mm each way on every device.
                height: 48 * root.f
                width: Math.max(implicitWidth, 48 * root.f)
                font.pixelSize: (root.tablet ? 20 : 14) * root.f
                text: modelData.text
                onClicked: modelData.open()
            }
        }
    }

    Component.onCompleted: forceActiveFocus()
}
