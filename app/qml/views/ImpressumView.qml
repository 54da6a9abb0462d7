import QtQuick
import Quiz.Core
import "../component"
import "../skins"

// The imprint with a button to the maker's web site.
TextPageScreen {
    id: root

    extra: BigButtonSkin {
        text: "Zur Webseite"
        width: Math.min(parent ? parent.width : implicitWidth, 240 * ModelLocator.dpiFactor)
        height: 48 * ModelLocator.dpiFactor
        onClicked: (root.view as ImpressumView).onMakerClick()
    }
}
