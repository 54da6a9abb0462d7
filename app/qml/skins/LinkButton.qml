import QtQuick
import "parts"

// A link on a light background, such as a text page or a dialog.
LinkLabelButton {
    id: root

    stylePrefix: "linkButton"
}
