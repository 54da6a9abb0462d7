import QtQuick
import QtQuick.Shapes
import "parts"

// Background of the publisher brand: deep blue with light diagonal bands.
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
                GradientStop { position: 0; color: "#17408C" }
                GradientStop { position: 1; color: "#0A1A3F" }
            }
            PathMove { x: 0; y: 0 }
            PathLine { x: 105.696; y: 0 }
            PathLine { x: 105.696; y: 181.728 }
            PathLine { x: 0; y: 181.728 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#222E6BD1"
            PathMove { x: 0; y: 60 }
            PathLine { x: 105.696; y: 10 }
            PathLine { x: 105.696; y: 40 }
            PathLine { x: 0; y: 90 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#33F2B705"
            PathMove { x: 0; y: 130 }
            PathLine { x: 105.696; y: 80 }
            PathLine { x: 105.696; y: 92 }
            PathLine { x: 0; y: 142 }
        }
    }
}
