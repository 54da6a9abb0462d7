import QtQuick
import Quiz.Core
import "../component"
import "../skins"

// The imprint with a button to the maker's web site.
TextPageScreen {
    id: root

    extra: DefaultButtonSkin {
        width: 160 * ModelLocator.dpiFactor
        height: 36 * ModelLocator.dpiFactor
        text: "Zur Webseite"
        onClicked: (root.view as ImpressumView).onMakerClick()
    }
}
