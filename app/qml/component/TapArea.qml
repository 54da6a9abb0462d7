import QtQuick

// A tap target that is also a control: a screen reader finds it as a button (or a link) under
// accessibleName, Tab reaches it and shows the focus frame, and its press action, Enter and Space do what a
// tap does. A disabled area takes neither.
MouseArea {
    id: root

    required property string accessibleName
    // Read out as a link rather than a button.
    property bool link: false

    // Tapped, pressed through the accessibility tree, or pressed by Enter or Space.
    signal tapped()

    function tapIfEnabled() {
        if (enabled)
            tapped()
    }

    activeFocusOnTab: enabled && visible
    Accessible.role: link ? Accessible.Link : Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: tapIfEnabled()
    onClicked: tapIfEnabled()
    Keys.onReturnPressed: tapIfEnabled()
    Keys.onEnterPressed: tapIfEnabled()
    Keys.onSpacePressed: tapIfEnabled()

    FocusMark {}
}
