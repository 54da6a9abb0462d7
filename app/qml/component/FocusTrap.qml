import QtQuick

// Keeps the keyboard's focus inside `scope` while it is enabled: Tab past the last control comes back to
// the first, Shift+Tab before the first goes to the last, and focus that lands outside (a tap on the
// screen beneath) is taken back to the first control. `first` gets the focus when the trap starts. Bind
// `enabled` to the dialog being open, so the trap lets go before the dialog's items are destroyed.
Item {
    id: root

    required property Item scope
    property Item first

    function inside(item) {
        for (let it = item; it; it = it.parent)
            if (it === root.scope)
                return true
        return false
    }
    // The next control inside the scope from item along the focus chain, forward or backward.
    function nextInside(item, forward) {
        let it = item
        for (let i = 0; i < 500 && it; ++i) {
            it = it.nextItemInFocusChain(forward)
            if (inside(it))
                return it
        }
        return root.first
    }

    property Item lastInside: null
    visible: false
    Accessible.ignored: true

    Connections {
        target: root.Window.window
        enabled: root.enabled
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            // A scope on its way out (closed, hidden, taken from the window) lets the focus go.
            if (!item || !root.scope.visible || !root.scope.Window.window)
                return
            if (root.inside(item)) {
                root.lastInside = item
                return
            }
            // Left by Tab from the last control: on to the first; by Shift+Tab from the first: to the last.
            const forward = !root.lastInside || root.lastInside.nextItemInFocusChain(true) === item
            const target = root.nextInside(item, forward)
            if (target)
                target.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        }
    }
    // The pop-up layer places a dialog in the window before its creation completes.
    Component.onCompleted: if (enabled && first && root.Window.window) first.forceActiveFocus(Qt.TabFocusReason)
}
