import QtQuick
import QtQuick.Shapes
import Quiz.Core

// The speech bubble behind the question: a rectangle with a small notch pointing down from the middle of
// its lower edge, redrawn at every size.
Item {
    id: root

    property bool tablet: false
    readonly property real notch: Math.ceil(height * 0.05)
    readonly property real bodyBottom: height - notch

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: (root.tablet ? 2 : 1) * ModelLocator.dpiFactor
            strokeColor: PropertyColors.color("questionBorderColor")
            fillColor: {
                const c = PropertyColors.color("questionFillColor")
                return Qt.rgba(c.r, c.g, c.b, PropertyColors.alpha("questionFillColorAlpha"))
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.bodyBottom }
            PathLine { x: root.width / 2 + root.notch; y: root.bodyBottom }
            PathLine { x: root.width / 2; y: root.bodyBottom + root.notch }
            PathLine { x: root.width / 2 - root.notch; y: root.bodyBottom }
            PathLine { x: 0; y: root.bodyBottom }
            PathLine { x: 0; y: 0 }
        }
    }
}
