import QtQuick
import QtQuick.Controls.Basic
import Quiz.Core

// Draws an OrvoInput: the toolkit's text field, dimmed while it shows its placeholder. Typing and focus
// changes go to the field object, which holds the text.
TextField {
    id: root

    required property OrvoInput field
    // The drawn font size; the field's own fontSize unless a layout sets another.
    property real fontSize: field.fontSize
    // The German name read out for the field; its placeholder unless the layout names it.
    property string accessibleName: field.placeholder

    text: field.text
    font.pixelSize: fontSize
    maximumLength: field.maxChars > 0 ? field.maxChars : 32767
    inputMethodHints: field.emailKeyboard ? Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase : Qt.ImhNone
    opacity: field.opacity
    color: "#1E2430"
    verticalAlignment: TextInput.AlignVCenter
    background: null
    Accessible.role: Accessible.EditableText
    Accessible.name: accessibleName

    onTextEdited: field.text = text
    onActiveFocusChanged: activeFocus ? field.focusIn() : field.focusOut()
    Component.onCompleted: field.built()
}
