pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The name entry after a game: the header with the back step, the points, the message, the user name,
// the group, the e-mail address and the competition's info button, OK and cancel, and the share bar. The whole screen moves up by the view's shift while the soft keyboard would cover OK.
Item {
    id: root

    required property Core.EnterNameView view
    readonly property real f: ModelLocator.dpiFactor
    readonly property bool tablet: view.state === "tablet"
    readonly property real footerHeight: (tablet ? 90 : 60) * f
    readonly property var frame: view.frameLayout(height, footerHeight)
    readonly property real fieldHeight: (tablet ? 70 : 48) * f
    readonly property real fontSize: (tablet ? 26 : 17) * f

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

    Item {
        id: screen
        width: root.width
        height: root.height
        y: -root.view.shift

        BackHeader {
            width: root.width
            height: root.frame.headerHeight
            title: "Highscore eintragen"
            titlePixelSize: (root.tablet ? 32 : 22) * root.f
            onBack: event => root.view.onBackButton(event)
        }

        // The form scrolls between header and share bar where the screen is too short for it.
        Flickable {
            id: scroller
            y: root.frame.contentY
            width: root.width
            height: root.frame.footerY - y
            contentHeight: content.y + content.height + (root.tablet ? 30 : 14) * root.f
            boundsBehavior: Flickable.StopAtBounds
            clip: true

        Column {
            id: content
            y: (root.tablet ? 30 : 14) * root.f
            x: (root.tablet ? 80 : 16) * root.f
            width: root.width - 2 * x
            spacing: (root.tablet ? 22 : 12) * root.f

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: GermanNumber.grouped(ModelLocator.points) + " Punkte"
                color: "#0F2A5F"
                font.bold: true
                font.pixelSize: (root.tablet ? 40 : 26) * root.f
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: message
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.view.message
                color: root.view.messageColor
                font.pixelSize: root.fontSize
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // The user name, shaken sideways when refused.
            Item {
                width: parent.width
                height: root.fieldHeight
                FieldBox {
                    x: root.view.usernameShake.offset * root.f
                    width: parent.width
                    height: parent.height
                    OrvoInputField {
                        anchors.fill: parent
                        leftPadding: 8 * root.f
                        rightPadding: 8 * root.f
                        field: root.view.username
                        fontSize: root.fontSize * 1.15
                        accessibleName: "Benutzername"
                        // Return in a field is OK, as on a phone's keyboard.
                        onAccepted: root.view.onOk()
                    }
                }
            }
            DropDown {
                state: root.view.state
                width: parent.width
                control: root.view.dropDownList
                listLayer: screen
                accessibleName: "Highscore-Gruppe"
            }
            Item {
                visible: root.view.emailVisible
                width: parent.width
                height: root.fieldHeight
                FieldBox {
                    x: root.view.emailShake.offset * root.f
                    width: parent.width
                    height: parent.height
                    OrvoInputField {
                        anchors.fill: parent
                        leftPadding: 8 * root.f
                        rightPadding: 8 * root.f
                        field: root.view.email
                        fontSize: root.fontSize * 1.15
                        accessibleName: "E-Mail-Adresse"
                        // Return in a field is OK, as on a phone's keyboard.
                        onAccepted: root.view.onOk()
                    }
                }
            }
            HighscoreButtonSkin {
                visible: root.view.infoButtonVisible
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * (root.tablet ? 0.6 : 0.8)
                height: (root.tablet ? 56 : 48) * root.f
                font.pixelSize: root.fontSize * 0.9
                text: "Infos zum Gewinnspiel"
                onClicked: root.view.onInfo()
            }
            Row {
                id: buttons
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: (root.tablet ? 24 : 12) * root.f
                readonly property real buttonWidth: (content.width - spacing) / 2 * (root.tablet ? 0.8 : 1)

                BigButtonSkin {
                    id: okButton
                    width: buttons.buttonWidth
                    height: (root.tablet ? 70 : 48) * root.f
                    font.pixelSize: root.fontSize * 1.1
                    text: "OK"
                    accessibleName: "OK, Punkte speichern"
                    enabled: root.view.okEnabled
                    opacity: enabled ? 1 : 0.5
                    onClicked: root.view.onOk()
                }
                HighscoreButtonSkin {
                    width: buttons.buttonWidth
                    height: okButton.height
                    font.pixelSize: root.fontSize * 1.1
                    text: "Abbrechen"
                    enabled: root.view.cancelEnabled
                    opacity: enabled ? 1 : 0.5
                    onClicked: root.view.onCancel()
                }
            }
        }
        }

        // The share bar.
        SocialSharingBar {
            id: footer
            y: root.frame.footerY
            width: root.width
            height: root.height - y
            bar: root.view.socialSharing
            state: root.view.state
            textColor: "#33405A"
        }
    }

    // Where OK lies on the unshifted screen, for the shift above the soft keyboard.
    Binding {
        target: root.view
        property: "okButtonArea"
        value: {
            const unused = [content.y, buttons.y, scroller.contentY, scroller.height, root.width, root.height];
            return okButton.mapToItem(screen, 0, 0, okButton.width, okButton.height);
        }
    }

    Component.onCompleted: forceActiveFocus()

    // The white box with a thin frame around an input field.
    component FieldBox: Rectangle {
        radius: (root.tablet ? 10 : 5) * root.f
        border.width: root.tablet ? 2 : 1
        border.color: "#9AA3B5"
        color: "white"
    }
}
