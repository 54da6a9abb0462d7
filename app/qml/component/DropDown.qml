pragma ComponentBehavior: Bound
import QtQuick
import Quiz.Core
import "../skins"
import "../skins/parts"

// Draws a DropDownList: the field with the selected title and the arrow button at its right end, and
// below it, while open, the list of at most four rows. Taps go to the list object, which holds the
// rules; a row is chosen by a completed tap only, so a finger that scrolls the list chooses nothing.
// Given a list layer (the screen it is on), the open list is drawn on it, above everything there, and lies
// where DropDownPlacement puts it: below the field, or above it where the room below is too short, so that
// a scrolling form that clips the field never cuts the list. Without one (the kit sheet) the list
// lies below the field over the control's siblings (z 10 while open).
Item {
    id: root

    required property DropDownList control
    // The German name read out for the control; the field's value is the selected title.
    property string accessibleName: "Auswahl"
    // Makes the item as high as the field and the open list together, where nothing lies below it to
    // draw over (the kit sheet); in a screen the open list lies over what follows the field.
    property bool reserveListSpace: false
    // The item that covers the screen, on which the open list is drawn; null: below the field in place.
    property Item listLayer: null
    readonly property real rowHeight: (state === "tablet" ? 60 : 48) * ModelLocator.dpiFactor
    readonly property real fontSize: (state === "tablet" ? 28 : 18) * ModelLocator.dpiFactor

    implicitWidth: 240 * ModelLocator.dpiFactor
    implicitHeight: rowHeight + (reserveListSpace && root.control.open ? rows.height : 0)
    opacity: root.control.opacity
    enabled: root.control.enabled
    z: root.control.open ? 10 : 0

    state: ModelLocator.device
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]

    Rectangle {
        id: field
        width: root.width
        height: root.rowHeight
        color: "white"
        border.width: 1
        border.color: "#9AA3B5"
        radius: 3
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.accessibleName
        Accessible.description: root.control.selectedTitle
        Accessible.onPressAction: if (root.control.enabled) root.control.toggle()

        Text {
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.leftMargin: 8 * ModelLocator.dpiFactor
            anchors.verticalCenter: parent.verticalCenter
            text: root.control.selectedTitle
            font.pixelSize: root.fontSize
            color: "#1E2430"
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        TapHandler { onTapped: root.control.toggle() }

        KitButton {
            id: arrow
            anchors.right: parent.right
            width: root.rowHeight
            height: root.rowHeight
            accessibleName: root.control.open ? "Liste schließen" : "Liste öffnen"
            padding: 0
            background: Rectangle {
                color: root.control.arrowColor
                radius: 3
                opacity: arrow.down ? 0.8 : 1
                ButtonBorderSkin160 { anchors.fill: parent }
            }
            // A triangle pointing down, and up while the list is open: the lower half of a square turned
            // by 45 degrees, which every scene graph renderer fills alike.
            contentItem: Item {
                Item {
                    anchors.centerIn: parent
                    width: root.rowHeight * 0.3
                    height: width / 2
                    clip: true
                    rotation: root.control.open ? 180 : 0
                    Rectangle {
                        width: parent.width / Math.SQRT2
                        height: width
                        x: (parent.width - width) / 2
                        y: -height / 2
                        rotation: 45
                        antialiasing: true
                        color: "white"
                    }
                }
            }
            onClicked: root.control.toggle()
        }
    }

    DropDownPlacement {
        id: placement
        field: root.listLayer ? field : null
        layer: root.listLayer
        listHeight: rows.height
    }

    Rectangle {
        id: rows
        parent: root.listLayer ? root.listLayer : root
        x: root.listLayer ? placement.x : 0
        y: root.listLayer ? placement.y : field.height
        z: root.listLayer ? 1000 : 0
        width: root.width
        // The rows and the frame around them.
        height: root.control.visibleRows * root.rowHeight + 2
        // On the layer the list keeps the look of the control it belongs to.
        visible: root.control.open && root.visible
        opacity: root.listLayer ? root.opacity : 1
        enabled: root.enabled
        color: "white"
        border.width: 1
        border.color: "#9AA3B5"

        ListView {
            id: view
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.control.titles
            // Opened, the list starts at the row the list object chose.
            function showFirstRow() {
                if (visible)
                    positionViewAtIndex(root.control.firstVisibleRow, ListView.Beginning)
            }
            onVisibleChanged: showFirstRow()
            onHeightChanged: showFirstRow()
            Component.onCompleted: showFirstRow()
            delegate: Rectangle {
                id: row
                required property int index
                required property string modelData
                width: ListView.view.width
                height: root.rowHeight
                color: index === root.control.pressedRow ? "#C8D3E8" : index === root.control.selectedIndex ? "#E4EAF5" : "white"
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData
                Accessible.selected: index === root.control.selectedIndex
                Accessible.onPressAction: root.control.pick(index)

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 8 * ModelLocator.dpiFactor
                    verticalAlignment: Text.AlignVCenter
                    text: row.modelData
                    font.pixelSize: root.fontSize
                    color: "#1E2430"
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                TapHandler {
                    onPressedChanged: pressed ? root.control.pressRow(row.index) : root.control.releasePress()
                    onCanceled: root.control.releasePress()
                    onTapped: root.control.pick(row.index)
                }
            }
        }
    }
}
