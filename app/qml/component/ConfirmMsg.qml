import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A question with an OK and a cancel button; the buttons report to the dialog object.
Rectangle {
    id: root

    property QtObject popup

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: "#0F2A5F"
    border.color: "#F2B705"
    border.width: 2

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: root.popup ? root.popup.title : ""
            color: "white"
            font.bold: true
            font.pixelSize: 20
            wrapMode: Text.WordWrap
        }
        Label {
            Layout.fillWidth: true
            text: root.popup ? root.popup.message : ""
            color: "white"
            wrapMode: Text.WordWrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                text: root.popup ? root.popup.cancelLabel : ""
                onClicked: root.popup.onCancel()
            }
            Button {
                text: root.popup ? root.popup.okLabel : ""
                onClicked: root.popup.onOk()
            }
        }
    }
}
