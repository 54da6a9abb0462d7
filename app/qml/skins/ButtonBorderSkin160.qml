import QtQuick
import QtQuick.Shapes

// The frame of the gradient buttons: a light edge at the top and a dark edge at the bottom, drawn in a
// 146 × 43 view box and stretched to the button.
Item {
    id: root

    implicitWidth: 146
    implicitHeight: 43

    Shape {
        width: 146
        height: 43
        transform: Scale { xScale: root.width / 146; yScale: root.height / 43 }

        ShapePath {
            strokeWidth: -1
            fillColor: "#55FFFFFF"
            PathMove { x: 1; y: 1 }
            PathLine { x: 145; y: 1 }
            PathLine { x: 143; y: 3 }
            PathLine { x: 3; y: 3 }
            PathLine { x: 1; y: 1 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#40000000"
            PathMove { x: 1; y: 42 }
            PathLine { x: 145; y: 42 }
            PathLine { x: 143; y: 40 }
            PathLine { x: 3; y: 40 }
            PathLine { x: 1; y: 42 }
        }
    }
}
