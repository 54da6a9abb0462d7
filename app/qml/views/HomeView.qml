import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The home screen: background, logo, titles or claim, update area, menu, footer and news line.
Item {
    id: root

    required property Core.HomeView view
    readonly property bool tablet: view.state === "tablet"
    readonly property real dp: ModelLocator.dpiFactor
    readonly property int dpi: ModelLocator.runtimeDPI > 0 ? ModelLocator.runtimeDPI : 160

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]

    Image {
        anchors.fill: parent
        visible: !vectorBackground.active
        source: PropertyFileLoader.getImage("homeScreenBackgroundImage400").url
        fillMode: Image.PreserveAspectCrop
        Accessible.ignored: true
    }
    // The quiz's brand: built-in vector graphics when the properties name them, else the bitmaps.
    Loader {
        id: vectorBackground
        anchors.fill: parent
        active: String(source) !== ""
        source: BrandLayout.graphicSource("backgroundImage")
        Accessible.ignored: true
    }
    Loader {
        id: vectorLogo
        readonly property rect place: BrandLayout.vectorLogoRect(root.width, root.height)
        active: String(source) !== ""
        source: BrandLayout.graphicSource("logo")
        Accessible.ignored: true
        x: place.x
        y: place.y
        width: place.width
        height: place.height
        z: 1
    }

    Image {
        id: logo
        visible: !vectorLogo.active
        anchors.top: parent.top
        anchors.topMargin: 10 * root.dp
        x: {
            const align = PropertyFileLoader.getValue("logoAlign")
            if (align === "right") return parent.width - width - 15 * root.dp
            if (align === "left") return 15 * root.dp
            return (parent.width - width) / 2
        }
        height: parent.height * 0.12
        fillMode: Image.PreserveAspectFit
        source: PropertyFileLoader.getImage("logoPng" + root.dpi)?.url ?? ""
        Accessible.ignored: true
    }

    Column {
        id: titleGroup
        visible: root.view.titlesVisible
        anchors.top: logo.bottom
        anchors.topMargin: 12 * root.dp + root.view.titleOffsetY
        width: parent.width * 0.9
        anchors.horizontalCenter: parent.horizontalCenter
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "white"
            font.bold: true
            font.pixelSize: (root.tablet ? 40 : 28) * root.dp
            text: root.view.title
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: (root.tablet ? 28 : 20) * root.dp
            text: root.view.subtitle
        }
    }

    Item {
        id: claimGroup
        visible: !root.view.titlesVisible
        anchors.top: logo.bottom
        width: root.tablet ? 320 * root.dp : parent.width
        height: claim.height
        anchors.horizontalCenter: parent.horizontalCenter
        Image {
            id: claim
            scale: root.tablet ? 0.5 : 1
            source: PropertyFileLoader.getImage("claimPng" + root.dpi)?.url ?? ""
            Accessible.ignored: true
            x: root.view.claimX(PropertyFileLoader.getValue("claimPosition"), root.tablet, claimGroup.width, width, 0)
        }
    }

    Column {
        id: updateArea
        visible: root.view.updateAreaVisible
        anchors.centerIn: parent
        width: parent.width * 0.8
        spacing: 8 * root.dp
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: (root.tablet ? 22 : 14) * root.dp
            text: root.view.progressbar.label
        }
        RangeSkin {
            Accessible.role: Accessible.ProgressBar
            Accessible.name: "Fortschritt der Aktualisierung"
            width: parent.width
            height: (root.tablet ? 14 : 9) * root.dp
            minimum: 0
            maximum: 100
            value: root.view.progressbar.value
        }
        DefaultButtonSkin {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160 * root.dp
            height: 36 * root.dp
            visible: root.view.skipButtonVisible
            text: "Überspringen"
            onClicked: root.view.onSkip()
        }
    }

    Flickable {
        id: innerContent
        visible: root.view.innerContentVisible
        anchors.centerIn: parent
        width: menu.width * menu.scale
        height: menu.height * menu.scale
        contentHeight: height
        Column {
            id: menu
            scale: root.tablet ? 2 : 1
            transformOrigin: Item.TopLeft
            spacing: 16 * root.dp
            BigButtonSkin {
                width: 240 * root.dp
                height: 56 * root.dp
                text: "Neues Spiel"
                onClicked: root.view.onNewGame()
            }
            HighscoreButtonSkin {
                width: 240 * root.dp
                height: 48 * root.dp
                text: "Highscores"
                onClicked: root.view.onHighscore()
            }
        }
    }

    Row {
        id: footer
        // On a tablet the footer's 450 counts in the doubled units of the inner content.
        y: root.tablet ? 2 * 450 * root.dp : (root.height >= 567 ? 470 : 420) * root.dp
        scale: root.tablet ? 1.5 : 1
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24 * root.dp
        FrontLinkButton {
            anchors.verticalCenter: parent.verticalCenter
            height: 48 * root.dp
            text: "Impressum"
            onClicked: root.view.onImpressum()
        }
        FrontLinkButton {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(implicitWidth, 48 * root.dp)
            height: 48 * root.dp
            text: "Über"
            onClicked: root.view.onAbout()
        }
        IconButton {
            id: settingsButton
            accessibleName: "Einstellungen"
            width: 48 * root.dp
            height: width
            opacity: down ? 0.8 : 1
            contentItem: DpiImage { family: "iconGear" }
            onClicked: root.view.onSettings()
        }
    }

    Rectangle {
        id: newsBar
        visible: root.view.newsMessage !== ""
        anchors.bottom: parent.bottom
        width: parent.width
        height: 32 * root.dp
        color: "#B0000000"
        clip: true
        Label {
            id: newsText
            readonly property bool moves: width > newsBar.width
            anchors.verticalCenter: parent.verticalCenter
            x: (newsBar.width - width) / 2
            color: "white"
            font.pixelSize: 15 * root.dp
            text: root.view.newsMessage
            NumberAnimation on x {
                running: newsText.moves && newsBar.visible
                from: newsBar.width
                to: -newsText.width
                duration: (newsBar.width + newsText.width) * 15
                loops: Animation.Infinite
            }
        }
        TapArea {
            anchors.fill: parent
            link: true
            accessibleName: root.view.newsMessage
            onTapped: root.view.onNewsClick()
        }
    }

    // The glass pane takes taps and keys alike.
    FocusFence {
        anchors.fill: parent
        visible: root.view.glassPaneVisible
        active: visible
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.8
        }
        MouseArea { anchors.fill: parent }
    }

    Component.onCompleted: root.view.creationComplete()
}
