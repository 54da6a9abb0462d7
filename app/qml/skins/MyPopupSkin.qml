import QtQuick

// The container of a dialog: only its content, with no background or frame of its own.
Item {
    id: root

    default property alias content: group.data

    implicitWidth: group.childrenRect.width
    implicitHeight: group.childrenRect.height

    Item {
        id: group
        anchors.fill: parent
    }
}
