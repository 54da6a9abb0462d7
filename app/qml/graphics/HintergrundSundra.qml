import QtQuick
import QtQuick.Shapes
import "parts"

// Background of the imprint brand: a warm evening sky with rings of a low sun.
VectorGraphic {
    id: root

    viewBoxWidth: 105.696
    viewBoxHeight: 181.728

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 0; y2: 181.728
                GradientStop { position: 0; color: "#F9D976" }
                GradientStop { position: 0.6; color: "#F28C05" }
                GradientStop { position: 1; color: "#8C2F0A" }
            }
            PathMove { x: 0; y: 0 }
            PathLine { x: 105.696; y: 0 }
            PathLine { x: 105.696; y: 181.728 }
            PathLine { x: 0; y: 181.728 }
        }
        ShapePath {
            strokeColor: "#55FFFFFF"
            strokeWidth: 3
            fillColor: "transparent"
            PathMove { x: 12.848; y: 150 }
            PathArc { x: 92.848; y: 150; radiusX: 40; radiusY: 40 }
            PathMove { x: 27.848; y: 150 }
            PathArc { x: 77.848; y: 150; radiusX: 25; radiusY: 25 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#66FFFFFF"
            PathMove { x: 40.848; y: 150 }
            PathArc { x: 64.848; y: 150; radiusX: 12; radiusY: 12 }
        }
    }
}
