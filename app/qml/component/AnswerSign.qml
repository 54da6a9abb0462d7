import QtQuick
import Quiz.Core

// The second sign of a marked answer, told by its shape and not only by its colour: a tick for right, a
// cross for wrong, drawn in white on a disc of the letter's colour; nothing while the answer is open.
Item {
    id: root

    // "right", "wrong" or "" (no sign).
    property string kind: ""
    property color discColor: "transparent"

    visible: kind !== ""
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.discColor
        border.width: Math.max(1, ModelLocator.dpiFactor)
        border.color: "white"
    }
    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            const w = width
            const h = height
            ctx.reset()
            ctx.strokeStyle = "white"
            ctx.lineWidth = Math.max(2, w * 0.14)
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            if (root.kind === "right") {
                ctx.moveTo(w * 0.27, h * 0.52)
                ctx.lineTo(w * 0.44, h * 0.69)
                ctx.lineTo(w * 0.74, h * 0.33)
            } else if (root.kind === "wrong") {
                ctx.moveTo(w * 0.32, h * 0.32)
                ctx.lineTo(w * 0.68, h * 0.68)
                ctx.moveTo(w * 0.68, h * 0.32)
                ctx.lineTo(w * 0.32, h * 0.68)
            }
            ctx.stroke()
        }
    }
    onKindChanged: canvas.requestPaint()
}
