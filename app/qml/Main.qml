pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// The app's window: the navigator's screens with a cross-fade, pop-ups above them, and the start-up
// image on top until it has been up long enough. While the image is up, the stage under it is hidden:
// nothing of it is drawn, takes a tap or is seen by a screen reader.
ApplicationWindow {
    id: root

    width: App.windowSize.width
    height: App.windowSize.height
    visible: true
    title: PropertyFileLoader.revision, PropertyFileLoader.getValue("appName") || "Quiz"
    color: "black"

    Item {
        id: stage
        anchors.fill: parent
        visible: !App.splashVisible

        StackView {
            id: stack

            anchors.fill: parent
            replaceEnter: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: App.navigator.fadeDuration }
            }
            replaceExit: Transition {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: App.navigator.fadeDuration }
            }
            pushEnter: replaceEnter
            pushExit: replaceExit
            onBusyChanged: if (!busy) App.navigator.transitionFinished()

            function showActiveView() {
                const view = App.navigator.activeView
                if (!view)
                    return
                const source = App.navigator.activeViewSource
                const item = depth === 0 ? push(source, { view: view }, StackView.Immediate)
                                         : replace(null, source, { view: view })
                App.navigator.drawnBy(view, item)
            }
        }

        Connections {
            target: App.navigator
            // The top screen changed: fade to its QML.
            function onActiveViewChanged() { stack.showActiveView() }
        }

        // Pop-ups, each drawn by its own QML file (qmlSource); modal ones dim and block the screens below.
        Rectangle {
            anchors.fill: parent
            color: "#80000000"
            visible: App.navigator.modalPopupOpen
            opacity: App.navigator.dimOpacity
            MouseArea { anchors.fill: parent }
        }
        Repeater {
            // A known false positive of qmllint 6.4: it cannot type a QList<QObject *> property, which QML
            // reads as a list of the open dialogs.
            // Drawn once the start-up image has gone, so that each takes the keyboard as it comes.
            model: stage.visible ? App.navigator.popups : [] // qmllint disable type
            // An open pop-up keeps the keyboard inside it; a non-modal one only when it has controls.
            delegate: FocusFence {
                id: slot
                required property Popup modelData
                active: content.status === Loader.Ready
                blocking: modelData.modal
                level: 1
                anchors.centerIn: parent
                // A full-screen pop-up (the advertising overlay) covers the window above every dialog.
                z: modelData.fullScreen ? 1 : 0
                width: modelData.fullScreen ? root.width : root.width * 0.85
                height: modelData.fullScreen ? root.height : content.implicitHeight
                Loader {
                    id: content
                    anchors.fill: parent
                    focus: true
                    Component.onCompleted: setSource(slot.modelData.qmlSource, { popup: slot.modelData })
                }
            }
        }
    }

    // The device's back key, and Escape on the desktop: the top screen's back step (not while the
    // start-up image is up).
    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.ApplicationShortcut
        enabled: !App.splashVisible
        onActivated: App.navigator.backKeyPressed()
    }

    Image {
        id: splash

        anchors.fill: parent
        source: App.splashImage
        fillMode: App.splashScaleMode === "zoom" ? Image.PreserveAspectCrop : Image.Stretch
        visible: opacity > 0
        opacity: App.splashVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        MouseArea { anchors.fill: parent; enabled: splash.visible }
    }

    Component.onCompleted: stack.showActiveView()
}
