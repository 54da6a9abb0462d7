pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quiz.Core
import Quiz.Core as Core
import "../component"
import "../skins"

// The screen of one question: step name and progress, the question in its bubble (or over its image),
// the four answers, the jokers and the points; after a wrong answer the panel that shows the way on.
Item {
    id: root

    required property Core.GameView view
    readonly property real f: ModelLocator.dpiFactor
    readonly property bool tablet: view.state === "tablet"
    readonly property bool imageQuestion: String(view.imageSource) !== ""
    readonly property var answerTexts: view.answerTexts
    readonly property var letters: ["A", "B", "C", "D"]
    // On a phone the four answers share the free height equally when each fits into a quarter of it.
    property real phoneAnswerHeight: 0
    // The four answer boxes at their natural heights with the gaps between them.
    readonly property real naturalAnswersHeight: {
        let sum = 3 * answers.spacing
        for (let i = 0; i < answerRepeater.count; ++i) {
            const box = answerRepeater.itemAt(i)
            sum += box ? box.implicitHeight * (root.tablet ? 1.6 : 1) : 0
        }
        return sum
    }
    // The height that header, bullets, footer, the way on after a wrong answer and the gaps leave to the
    // question and the answers.
    readonly property real questionAndAnswersHeight: root.height - header.height - bulletRow.height - footer.height
                                                     - wayOnSlot.height
                                                     - questionGroup.anchors.topMargin - scroller.anchors.topMargin
                                                     - scroller.anchors.bottomMargin

    // A key on the screen or on one of its controls: the screen decides whether it counts.
    function forwardKey(event, control) {
        event.accepted = root.view.keyPressed(event.key, control)
    }

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]
    Keys.onBackPressed: (event) => view.onBackButton(event)
    Keys.onPressed: (event) => root.forwardKey(event, Core.GameView.NoControl)

    Image {
        anchors.fill: parent
        source: PropertyFileLoader.getImage("inGameBackgroundImage").url
        fillMode: Image.PreserveAspectCrop
    }

    // Header: back arrow, step name, settings gear.
    Item {
        id: header
        width: parent.width
        // 48 units: the back and settings buttons fill its height, at least 7 mm under a finger.
        height: (root.tablet ? 64 : 48) * root.f

        IconButton {
            id: backButton
            accessibleName: "Zurück"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            width: height
            padding: parent.height * 0.15
            opacity: down ? 0.8 : 1
            contentItem: DpiImage { family: "iconArrow" }
            Keys.onPressed: (event) => root.forwardKey(event, Core.GameView.Back)
            onClicked: root.view.press(Core.GameView.Back)
            // Inside the button: the window's edge would cut a frame around it.
            focusMark.anchors.margins: 2 * root.f
        }
        Label {
            id: levelNameLabel
            anchors.centerIn: parent
            width: parent.width - 2 * (backButton.width + 8 * root.f)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: "white"
            font.bold: true
            // The tablet's size as it is; a phone's 8 (6 for a long name) would be unreadable as pixels and
            // is drawn at twice that.
            font.pixelSize: root.view.levelNameFontSize * (root.tablet ? 1 : 2) * root.f
            lineHeight: root.view.levelNameLineHeight
            text: root.view.levelName
        }
        IconButton {
            id: settingsButton
            accessibleName: "Einstellungen"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            width: height
            padding: parent.height * 0.15
            enabled: root.view.settingsEnabled
            opacity: enabled ? (down ? 0.8 : 1) : 0.4
            contentItem: DpiImage { family: "iconGear" }
            Keys.onPressed: (event) => root.forwardKey(event, Core.GameView.Settings)
            onClicked: root.view.press(Core.GameView.Settings)
            // Inside the button: the window's edge would cut a frame around it.
            focusMark.anchors.margins: 2 * root.f
        }
    }

    // The progress dots, larger on a tablet; read out as "Frage 5 von 15".
    Item {
        id: bulletRow
        readonly property real unit: root.f * (root.tablet ? 1.6 : 1)
        anchors.top: header.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: bulletComponent.implicitWidth * unit
        height: bulletComponent.implicitHeight * unit
        Accessible.role: Accessible.StaticText
        Accessible.name: root.view.progressText

        BulletComponent {
            id: bulletComponent
            bullets: root.view.bullets
            transformOrigin: Item.TopLeft
            scale: bulletRow.unit
        }
    }

    // The question: text in the bubble, or the image with the question as its caption.
    Item {
        id: questionGroup
        anchors.top: bulletRow.bottom
        anchors.topMargin: 8 * root.f
        x: 12 * root.f
        width: parent.width - 24 * root.f
        // The bubble takes 45 % of the height, the image 35 % (tablet) or 30 % (phone), less where the four
        // answers would not fit below at their natural heights; the question's text then shrinks to fit.
        height: Math.max(80 * root.f, Math.min(parent.height * (root.imageQuestion ? (root.tablet ? 0.35 : 0.3) : 0.45),
                                               root.questionAndAnswersHeight - root.naturalAnswersHeight))

        TriangleComponent {
            id: questionBubble
            anchors.fill: parent
            tablet: root.tablet
            visible: !root.imageQuestion
        }
        Label {
            id: questionLabel
            visible: !root.imageQuestion
            anchors.fill: parent
            anchors.margins: 12 * root.f
            anchors.bottomMargin: questionBubble.notch + 12 * root.f
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 8
            font.pixelSize: (root.tablet ? 34 : 20) * root.f
            color: "white"
            text: root.view.questionText
        }
        Image {
            id: qImg
            visible: root.imageQuestion
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            verticalAlignment: Image.AlignBottom
            source: root.view.imageSource
        }
        // The caption lies over the image's lower part, from its left edge and as wide as the image.
        Rectangle {
            visible: root.imageQuestion
            x: (qImg.width - width) / 2
            width: qImg.status === Image.Ready ? qImg.paintedWidth : parent.width
            anchors.bottom: parent.bottom
            height: Math.ceil(parent.height * (root.tablet ? 0.2 : 0.3))
            color: "#b3000000"
            Label {
                id: questionLabelImg
                anchors.fill: parent
                anchors.margins: 4 * root.f
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 8
                font.pixelSize: (root.tablet ? 36 : 18) * root.f
                color: "white"
                text: root.view.questionText
            }
        }
    }

    // The four answers.
    Flickable {
        id: scroller
        anchors.top: questionGroup.bottom
        anchors.topMargin: 10 * root.f
        anchors.bottom: wayOnSlot.top
        anchors.bottomMargin: 8 * root.f
        x: 12 * root.f
        width: parent.width - 24 * root.f
        contentHeight: answers.implicitHeight
        clip: true
        visible: root.view.answersVisible
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: answers
            width: scroller.width
            spacing: 8 * root.f
            Repeater {
                id: answerRepeater
                model: 4
                delegate: AnswerButton {
                    id: answerBox
                    required property int index
                    readonly property int answerState: root.view.answerStates[index]
                    width: answers.width
                    height: root.tablet ? implicitHeight * 1.6 : Math.max(implicitHeight, root.phoneAnswerHeight)
                    letterWidth: (root.tablet ? 56 : 36) * root.f
                    label: root.letters[index]
                    text: root.answerTexts[index]
                    letterColor: String(root.view.letterColors[index] || "white")
                    bright: root.view.answerEnabled[index]
                    pressable: answerState === Core.GameView.Open && root.view.tapsEnabled
                    sign: answerState === Core.GameView.Right || answerState === Core.GameView.RightRevealed ? "right"
                        : answerState === Core.GameView.Wrong ? "wrong" : ""
                    accessibleName: root.view.answerNames[index]
                    accessibleDescription: root.view.answerVerdicts[index]
                    textSize: (root.tablet ? 24 : 15) * root.f
                    letterSize: (root.tablet ? 32 : 20) * root.f
                    Keys.onPressed: (event) => root.forwardKey(event, Core.GameView.AnswerA + index)
                    onClicked: root.view.press(Core.GameView.AnswerA + index)
                }
            }
        }
    }

    // Footer: the jokers and the points.
    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        // Once the game has ended the jokers are gone and the footer holds only the points.
        readonly property real playingHeight: (root.tablet ? 89 : 64) * root.f
        height: root.view.gameEnded ? pointsGroup.implicitHeight + 8 * root.f : playingHeight

        Row {
            id: jokerGroup
            visible: !root.view.gameEnded
            // A used joker's button is gone; the group tells a screen reader which ones went.
            Accessible.role: Accessible.Grouping
            Accessible.name: "Joker"
            Accessible.description: {
                const used = []
                if (!ModelLocator.fiftyFiftyJokerVisible)
                    used.push("50:50-Joker")
                if (!ModelLocator.telJokerVisible)
                    used.push("Telefonjoker")
                if (!ModelLocator.alternJokerVisible)
                    used.push("Alternativfrage")
                return used.length > 0 ? used.join(", ") + " bereits benutzt" : ""
            }
            anchors.left: parent.left
            anchors.leftMargin: 12 * root.f
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8 * root.f
            Repeater {
                model: [
                    { icon: "iconFiftyFifty", name: "50:50-Joker", shown: ModelLocator.fiftyFiftyJokerVisible, control: Core.GameView.FiftyFifty },
                    { icon: "iconTelephone", name: "Telefonjoker", shown: ModelLocator.telJokerVisible, control: Core.GameView.Telephone },
                    { icon: "iconAlternative", name: "Alternativfrage", shown: ModelLocator.alternJokerVisible, control: Core.GameView.Alternative }
                ]
                delegate: JokerButtonSkin {
                    required property var modelData
                    visible: modelData.shown
                    accessibleName: modelData.name
                    iconFamily: modelData.icon
                    height: footer.height * 0.75
                    width: height
                    font.pixelSize: (root.tablet ? 16 : 14) * root.f
                    Keys.onPressed: (event) => root.forwardKey(event, modelData.control)
                    onClicked: root.view.press(modelData.control)
                }
            }
        }
        Column {
            id: pointsGroup
            anchors.right: parent.right
            anchors.rightMargin: 12 * root.f
            anchors.verticalCenter: parent.verticalCenter
            Label {
                id: pointsTotal
                objectName: "pointsTotal"
                anchors.right: parent.right
                color: "white"
                font.bold: true
                font.pixelSize: (root.tablet ? 26 : 18) * root.f
                text: GermanNumber.grouped(ModelLocator.points) + " Punkte"
            }
            Label {
                id: pointsCurrent
                objectName: "pointsCurrent"
                anchors.right: parent.right
                color: "#ffd34d"
                font.pixelSize: (root.tablet ? 20 : 14) * root.f
                text: "Diese Frage: " + GermanNumber.grouped(ModelLocator.pointsTicker)
            }
        }
    }

    // The glass pane dims and blocks the screen while a dialog or the wrong-answer panel is up.
    Rectangle {
        anchors.fill: parent
        color: "black"
        visible: root.view.glassPaneVisible
        opacity: root.view.glassPaneOpacity
        Behavior on opacity { NumberAnimation { duration: 250 } }
        MouseArea { anchors.fill: parent }
    }

    // After a wrong answer the way on rests on the footer, so the points stay in sight, and the answers
    // end above it, scrolled to the right answer. The panel of a hint slides up from the bottom edge.
    Item {
        id: wayOnSlot
        readonly property real gap: 6 * root.f
        anchors.bottom: footer.top
        width: parent.width
        height: singleNextButton.visible ? singleNextButton.height + gap
              : wrongPanel.visible && root.view.wrongPointer.slideProgress > 0 ? wrongPanel.height + gap : 0
    }
    Connections {
        target: scroller
        enabled: root.view.gameEnded
        // The answers have made room for the way on.
        function onHeightChanged() { root.showRightAnswer() }
    }

    // After a wrong answer without hint: one button to go on, there at once.
    NewGameButtonSkin {
        id: singleNextButton
        objectName: "singleNextButton"
        visible: root.view.singleNextButtonVisible
        anchors.bottom: footer.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.9
        height: footer.playingHeight
        font.pixelSize: (root.tablet ? 24 : 18) * root.f
        text: root.view.nextButtonLabel
        onClicked: root.view.onNext()
        // The keyboard goes on from here: Enter or Space.
        onVisibleChanged: if (visible) forceActiveFocus(Qt.OtherFocusReason)
    }

    // After a wrong answer with hint: the panel slides up after two seconds.
    WrongPointerPanel {
        id: wrongPanel
        objectName: "wrongPointerPanel"
        visible: !!root.view.wrongPointer
        pointer: root.view.wrongPointer
        tablet: root.tablet
        width: parent.width * 0.9
        anchors.horizontalCenter: parent.horizontalCenter
        minimumHeight: parent.height * (root.tablet ? 0.2 : 0.3)
        nextButtonHeight: parent.height * (root.tablet ? 0.08 : 0.1)
        readonly property real restY: footer.y - height
        y: parent.height - (parent.height - restY) * (root.view.wrongPointer ? root.view.wrongPointer.slideProgress : 0)
    }

    // Scrolls the answers so that the right one shows whole above the way on.
    function showRightAnswer() {
        const box = answerRepeater.itemAt(root.view.rightAnswer)
        if (!box)
            return
        const top = box.y
        const bottom = box.y + box.height
        let y = scroller.contentY
        if (bottom > y + scroller.height)
            y = bottom - scroller.height
        if (top < y)
            y = top
        scroller.contentY = Math.max(0, y)
    }

    Connections {
        target: root.view
        // The answer boxes have their natural heights now: size them before they are revealed.
        function onSizeAnswers() {
            const quarter = (scroller.height - 3 * answers.spacing) / 4
            let fits = true
            for (let i = 0; i < 4; ++i) {
                const box = answerRepeater.itemAt(i)
                if (box && box.implicitHeight > quarter)
                    fits = false
            }
            root.phoneAnswerHeight = fits ? quarter : 0
        }
    }

    // A control that goes while it has the keyboard (a joker used, a dialog closed) hands the keyboard to
    // what holds the screen (the window, the screen stack); the screen takes it back, so the answer keys
    // keep working.
    function holdsScreen(item) {
        for (let it = root.parent; it; it = it.parent)
            if (it === item)
                return true
        return false
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const focused = root.Window.activeFocusItem
            if (root.view.isTopScreen() && (!focused || root.holdsScreen(focused)))
                root.forceActiveFocus()
        }
    }

    Component.onCompleted: forceActiveFocus()
}
