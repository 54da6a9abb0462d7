import QtQuick
import "parts"

// A link on the home screen's background: light text styles.
LinkLabelButton {
    id: root

    stylePrefix: "frontLinkButton"
}
