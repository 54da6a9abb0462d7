import QtQuick

// A vector graphic drawn in its view box and scaled, centred and undistorted, to the size it is given.
Item {
    id: root

    required property real viewBoxWidth
    required property real viewBoxHeight
    default property alias paths: canvas.data
    readonly property real fitScale: Math.min(width / viewBoxWidth, height / viewBoxHeight)

    implicitWidth: viewBoxWidth
    implicitHeight: viewBoxHeight

    Item {
        id: canvas
        width: root.viewBoxWidth
        height: root.viewBoxHeight
        x: (root.width - width * root.fitScale) / 2
        y: (root.height - height * root.fitScale) / 2
        transform: Scale { xScale: root.fitScale; yScale: root.fitScale }
    }
}
