import QtQuick
import "parts"

// A button that shows only a picture (its contentItem, e.g. a DpiImage), with no frame and no padding;
// accessibleName is the German word a screen reader says for it ("Zurück", "Einstellungen", "Schließen").
KitButton {
    id: root

    required accessibleName

    padding: 0
    horizontalPadding: 0
    background: null
}
