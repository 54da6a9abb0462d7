import QtQuick

// The range bar of the update progress: a track, an inner rectangle and a fill whose extent follows
// value between minimum and maximum.
Item {
    id: root

    property real minimum: 0
    property real maximum: 100
    property real value: 0
    readonly property real fraction: maximum > minimum ? Math.max(0, Math.min(1, (value - minimum) / (maximum - minimum))) : 0

    implicitWidth: 200
    implicitHeight: 9
    width: Math.max(36, implicitWidth)
    height: Math.max(9, implicitHeight)

    Rectangle {
        anchors.fill: parent
        color: "#0A1A3F"
        radius: 2
    }
    Rectangle {
        id: inner
        anchors.fill: parent
        anchors.margins: 1
        color: "#3A4B6E"
        radius: 2
    }
    Rectangle {
        x: inner.x
        y: inner.y
        height: inner.height
        width: inner.width * root.fraction
        color: "#F2B705"
        radius: 2
    }
}
