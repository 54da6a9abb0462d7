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
    readonly property string density: String(ModelLocator.runtimeDPI || 160)
    readonly property var answerTexts: view.answerTexts
    readonly property var letters: ["A", "B", "C", "D"]
    // On a phone the four answers share the free height equally when each fits into a quarter of it.
    property real phoneAnswerHeight: 0

    state: view.state
    states: [
        State { name: "phone" },
        State { name: "tablet" }
    ]
    Keys.onBackPressed: (event) => view.onBackButton(event)

    Image {
        anchors.fill: parent
        source: PropertyFileLoader.getImage("inGameBackgroundImage").url
        fillMode: Image.PreserveAspectCrop
    }

    // Header: back arrow, step name, settings gear.
    Item {
        id: header
        width: parent.width
        height: (root.tablet ? 64 : 44) * root.f

        Image {
            id: backArrow
            anchors.left: parent.left
            anchors.leftMargin: 8 * root.f
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height * 0.7
            fillMode: Image.PreserveAspectFit
            source: PropertyFileLoader.getImage("iconArrow" + root.density).url
            opacity: backArea.pressed ? 0.8 : 1
            MouseArea { id: backArea; anchors.fill: parent; anchors.margins: -8 * root.f; onClicked: root.view.onBackButton(null) }
        }
        Label {
            id: levelNameLabel
            anchors.centerIn: parent
            width: parent.width - 2 * (backArrow.width + 24 * root.f)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: "white"
            font.bold: true
            font.pixelSize: root.view.levelNameFontSize * 2 * root.f
            lineHeight: root.view.levelNameLineHeight
            text: root.view.levelName
        }
        Image {
            id: gear
            anchors.right: parent.right
            anchors.rightMargin: 8 * root.f
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height * 0.7
            fillMode: Image.PreserveAspectFit
            source: PropertyFileLoader.getImage("iconGear" + root.density).url
            opacity: root.view.settingsEnabled ? 1 : 0.4
            MouseArea { anchors.fill: parent; anchors.margins: -8 * root.f; enabled: root.view.settingsEnabled; onClicked: root.view.onSettings() }
        }
    }

    BulletComponent {
        id: bulletComponent
        anchors.top: header.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        bullets: root.view.bullets
        scale: root.f
    }

    // The question: text in the bubble, or the image with the question as its caption.
    Item {
        id: questionGroup
        anchors.top: bulletComponent.bottom
        anchors.topMargin: 8 * root.f
        x: 12 * root.f
        width: parent.width - 24 * root.f
        height: root.imageQuestion ? parent.height * (root.tablet ? 0.35 : 0.3) : parent.height * (root.tablet ? 0.3 : 0.25)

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
            source: root.view.imageSource
        }
        Rectangle {
            visible: root.imageQuestion
            anchors.left: parent.left
            anchors.right: parent.right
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
                    required property int index
                    width: answers.width
                    height: root.tablet ? implicitHeight * 1.6 : Math.max(implicitHeight, root.phoneAnswerHeight)
                    letterWidth: (root.tablet ? 56 : 36) * root.f
                    label: root.letters[index]
                    text: root.answerTexts[index]
                    letterColor: String(root.view.letterColors[index] || "white")
                    enabled: root.view.answerEnabled[index] && root.view.tapsEnabled
                    textSize: (root.tablet ? 24 : 15) * root.f
                    letterSize: (root.tablet ? 32 : 20) * root.f
                    onClicked: root.view.onAnswer(index)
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
            anchors.left: parent.left
            anchors.leftMargin: 12 * root.f
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10 * root.f
            Repeater {
                model: [
                    { icon: "iconFiftyFifty", shown: ModelLocator.fiftyFiftyJokerVisible, use: () => root.view.onJokerFiftyFifty() },
                    { icon: "iconTelephone", shown: ModelLocator.telJokerVisible, use: () => root.view.onJokerTel() },
                    { icon: "iconAlternative", shown: ModelLocator.alternJokerVisible, use: () => root.view.onJokerAlternative() }
                ]
                delegate: Image {
                    required property var modelData
                    visible: modelData.shown
                    width: footer.height * 0.7
                    height: width
                    fillMode: Image.PreserveAspectFit
                    source: PropertyFileLoader.getImage(modelData.icon + root.density).url
                    MouseArea { anchors.fill: parent; enabled: root.view.tapsEnabled; onClicked: parent.modelData.use() }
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

    Component.onCompleted: forceActiveFocus()
}
