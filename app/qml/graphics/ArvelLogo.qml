import QtQuick
import QtQuick.Shapes
import "parts"

// Logo of the publisher brand: a peaked emblem beside three rising bars.
VectorGraphic {
    id: root

    viewBoxWidth: 55.5576
    viewBoxHeight: 22.8896

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillColor: "#F2B705"
            PathMove { x: 1.2; y: 21.7 }
            PathLine { x: 11.4; y: 1.2 }
            PathLine { x: 21.6; y: 21.7 }
            PathLine { x: 16.9; y: 21.7 }
            PathLine { x: 11.4; y: 10.4 }
            PathLine { x: 5.9; y: 21.7 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#1F56B5"
            PathMove { x: 8.6; y: 17.6 }
            PathLine { x: 14.2; y: 17.6 }
            PathLine { x: 15.6; y: 20.4 }
            PathLine { x: 7.2; y: 20.4 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#1F56B5"
            PathMove { x: 25.5; y: 21.7 }
            PathLine { x: 25.5; y: 14.5 }
            PathLine { x: 32.5; y: 14.5 }
            PathLine { x: 32.5; y: 21.7 }
            PathMove { x: 35.5; y: 21.7 }
            PathLine { x: 35.5; y: 9.5 }
            PathLine { x: 42.5; y: 9.5 }
            PathLine { x: 42.5; y: 21.7 }
            PathMove { x: 45.5; y: 21.7 }
            PathLine { x: 45.5; y: 3.5 }
            PathLine { x: 52.5; y: 3.5 }
            PathLine { x: 52.5; y: 21.7 }
        }
    }
}
