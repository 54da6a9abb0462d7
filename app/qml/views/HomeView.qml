import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../component"
import "../skins"

// The first screen: the quiz's titles on its home background.
Item {
    id: root

    required property AbstractView view

    state: view.state
    states: [
        State { name: "phone" },
        State {
            name: "tablet"
            PropertyChanges { target: titleLabel; font.pixelSize: 40 * ModelLocator.dpiFactor }
            PropertyChanges { target: subtitleLabel; font.pixelSize: 28 * ModelLocator.dpiFactor }
        }
    ]

    Image {
        anchors.fill: parent
        source: PropertyFileLoader.getImage("homeScreenBackgroundImage400").url
        fillMode: Image.PreserveAspectCrop
    }

    // The settings gear in the top corner; the menu's buttons go below the titles.
    AbstractButton {
        id: settingsButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8 * ModelLocator.dpiFactor
        width: 44 * ModelLocator.dpiFactor
        height: width
        opacity: down ? 0.8 : 1
        contentItem: DpiImage { family: "iconGear" }
        onClicked: root.view.onSettingsButton()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width * 0.9
        spacing: 12 * ModelLocator.dpiFactor

        Label {
            id: titleLabel
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "white"
            font.bold: true
            font.pixelSize: 28 * ModelLocator.dpiFactor
            text: root.view.title
        }
        Label {
            id: subtitleLabel
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: 20 * ModelLocator.dpiFactor
            text: root.view.subtitle
        }
        Item { width: 1; height: 24 * ModelLocator.dpiFactor }
        BigButtonSkin {
            id: newGameButton
            width: parent.width
            height: (root.view.state === "tablet" ? 72 : 52) * ModelLocator.dpiFactor
            text: "Neues Spiel"
            onClicked: root.view.onNewGame()
        }
    }
}
