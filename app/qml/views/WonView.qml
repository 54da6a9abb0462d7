pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../component"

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

    Column {
        anchors.centerIn: parent
        width: parent.width * 0.9
        spacing: 12 * root.f

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Gewonnen!"
            color: "#ffd34d"
            font.bold: true
            font.pixelSize: (root.tablet ? 48 : 30) * root.f
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Number(ModelLocator.points).toLocaleString(Qt.locale("de_DE"), "f", 0) + " Punkte"
            color: "white"
            font.bold: true
            font.pixelSize: (root.tablet ? 40 : 26) * root.f
        }
        Label {
            id: pointsInfo
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.view.pointsInfo
            color: "#ffd34d"
            font.pixelSize: (root.tablet ? 26 : 18) * root.f
        }
        NextButton {
            id: newGameButton
            visible: root.view.newGameButtonVisible
            width: parent.width
            height: (root.tablet ? 72 : 52) * root.f
            tablet: root.tablet
            label: "Neues Spiel"
            onClicked: root.view.onNewGame()
        }
        NextButton {
            id: highscoreButton
            visible: root.view.highscoreButtonVisible
            width: parent.width
            height: (root.tablet ? 72 : 52) * root.f
            tablet: root.tablet
            label: "In den Highscore eintragen"
            onClicked: root.view.onHighscore()
        }
    }

    // The share bar, above the footer once the bonuses have been added.
    SocialSharingBar {
        id: socialSharing
        visible: root.view.sharingVisible
        anchors.bottom: footer.top
        anchors.bottomMargin: 12 * root.f
        width: parent.width
        bar: root.view.socialSharing
        state: root.view.state
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 * root.f
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24 * root.f
        Repeater {
            model: [
                { text: "Über", open: () => root.view.onAbout() },
                { text: "Impressum", open: () => root.view.onImpressum() },
                { text: "Einstellungen", open: () => root.view.onSettings() }
            ]
            delegate: Label {
                required property var modelData
                text: modelData.text
                color: area.pressed ? "#ffd34d" : "white"
                font.underline: true
                font.pixelSize: (root.tablet ? 20 : 14) * root.f
                MouseArea { id: area; anchors.fill: parent; anchors.margins: -8 * root.f; onClicked: parent.modelData.open() }
            }
        }
    }

    Component.onCompleted: forceActiveFocus()
}
