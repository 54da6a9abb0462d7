import QtQuick
import Quiz.Core as Core

// The advertising overlay over the whole window: a dark backdrop, the advertising image in the middle
// (a tap opens its link and closes) and the close cross at the top right, which fades in after the image.
Item {
    id: root

    required property Core.DisplayAd popup

    opacity: popup ? popup.opacity : 0
    Accessible.role: Accessible.Dialog
    Accessible.name: "Werbung"

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: "#e6000000"
        // Taps beside the image reach nothing below.
        MouseArea { anchors.fill: parent }
    }

    Item {
        id: imageGroup
        anchors.centerIn: parent
        // The image's size once it has pixels, kept inside the window and clear of the close cross's row
        // above it (and the same room below, as it is centred).
        width: Math.min(adImage.implicitWidth > 0 ? adImage.implicitWidth : root.width * 0.8, root.width * 0.9)
        height: Math.min(adImage.implicitHeight > 0 ? adImage.implicitHeight : root.height * 0.6, root.height * 0.8,
                         root.height - 2 * upperCloseCrossGroup.height)

        DpiImage {
            id: adImage
            anchors.fill: parent
            family: "advertiseImage"
        }
        TapArea {
            anchors.fill: parent
            link: true
            accessibleName: "Werbung öffnen"
            onTapped: root.popup.onImageClick()
        }
    }

    Item {
        id: upperCloseCrossGroup
        anchors.top: parent.top
        anchors.right: parent.right
        width: 64 * Core.ModelLocator.dpiFactor
        height: width
        opacity: root.popup.crossOpacity

        DpiImage {
            id: closeCross
            anchors.centerIn: parent
            width: parent.width * 0.6
            height: width
            family: "advertiseCloseCrossImage"
        }
        Text {
            anchors.centerIn: parent
            visible: closeCross.status !== Image.Ready
            text: "\u2715"
            color: "white"
            font.pixelSize: parent.height * 0.5
        }
        TapArea {
            anchors.fill: parent
            accessibleName: "Werbung schließen"
            onTapped: root.popup.onCloseCross()
        }
    }
}
