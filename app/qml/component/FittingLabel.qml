import QtQuick

// A one-line label that shrinks its font 1 pixel at a time while its text is cut off, down to
// minimumPixelSize; there it stays and shows an ellipsis. It fits again whenever its text, width or
// start size changes.
Text {
    id: root

    // The size the label starts from.
    required property real startPixelSize
    required property real minimumPixelSize

    function fit() {
        root.font.pixelSize = root.startPixelSize
        root.forceLayout()
        while (root.truncated && root.font.pixelSize - 1 >= root.minimumPixelSize) {
            root.font.pixelSize = root.font.pixelSize - 1
            root.forceLayout()
        }
    }

    font.pixelSize: startPixelSize
    maximumLineCount: 1
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    onStartPixelSizeChanged: fit()
    onTextChanged: fit()
    onWidthChanged: fit()
    Component.onCompleted: fit()
}
