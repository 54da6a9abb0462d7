import QtQuick
import QtQuick.Shapes
import "parts"

// Logo of the imprint brand: a rising sun with rays over two waves.
VectorGraphic {
    id: root

    viewBoxWidth: 320
    viewBoxHeight: 130

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillColor: "#F28C05"
            PathMove { x: 100; y: 86 }
            PathArc { x: 220; y: 86; radiusX: 60; radiusY: 60 }
            PathLine { x: 100; y: 86 }
        }
        ShapePath {
            strokeColor: "#F2B705"
            strokeWidth: 8
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathMove { x: 160; y: 6 }
            PathLine { x: 160; y: 18 }
            PathMove { x: 96; y: 30 }
            PathLine { x: 105; y: 39 }
            PathMove { x: 224; y: 30 }
            PathLine { x: 215; y: 39 }
            PathMove { x: 64; y: 70 }
            PathLine { x: 78; y: 72 }
            PathMove { x: 256; y: 70 }
            PathLine { x: 242; y: 72 }
        }
        ShapePath {
            strokeColor: "#1F56B5"
            strokeWidth: 9
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathMove { x: 20; y: 100 }
            PathQuad { x: 100; y: 100; controlX: 60; controlY: 84 }
            PathQuad { x: 180; y: 100; controlX: 140; controlY: 116 }
            PathQuad { x: 300; y: 100; controlX: 240; controlY: 84 }
            PathMove { x: 60; y: 121 }
            PathQuad { x: 160; y: 121; controlX: 110; controlY: 107 }
            PathQuad { x: 260; y: 121; controlX: 210; controlY: 135 }
        }
    }
}
