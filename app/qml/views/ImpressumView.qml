import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core
import "../component"

// The imprint with a button to the maker's web site.
TextPageScreen {
    id: root

    extra: Button {
        text: "Zur Webseite"
        onClicked: (root.view as ImpressumView).onMakerClick()
    }
}
