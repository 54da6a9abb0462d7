#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The one-line text field with a placeholder. The placeholder lives in the field itself: while it is
// shown, text reads the placeholder and the field is drawn dimmed (opacity 0.2). Callers treat a text
// equal to the placeholder as an empty entry (isEmptyEntry). QML draws it and reports focus changes.
class OrvoInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("fields belong to screens and dialogs")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(int maxChars READ maxChars WRITE setMaxChars NOTIFY maxCharsChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(bool emailKeyboard READ emailKeyboard NOTIFY typeChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)
public:
    static constexpr double DIMMED = 0.2;
    static inline const QString EMAIL = QStringLiteral("email");

    explicit OrvoInput(QObject *parent = nullptr);

    QString text() const { return m_text; }
    // Changes only the text, not the opacity.
    void setText(const QString &text);
    QString placeholder() const { return m_placeholder; }
    // A field that shows the old placeholder shows the new one instead.
    void setPlaceholder(const QString &placeholder);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    // 0: no limit.
    int maxChars() const { return m_maxChars; }
    void setMaxChars(int maxChars);
    QString type() const { return m_type; }
    void setType(const QString &type);
    // "email" asks for the e-mail soft keyboard; any other type for the normal one.
    bool emailKeyboard() const { return m_type == EMAIL; }
    double opacity() const { return m_opacity; }

    // Whether the entry counts as empty: the field shows (or the player typed) the placeholder.
    bool isEmptyEntry() const { return m_text == m_placeholder; }

    // The drawn field has been built: an empty field shows the placeholder, dimmed.
    Q_INVOKABLE void built();
    // The field got focus: the placeholder gives way to an empty field; drawn at full opacity.
    Q_INVOKABLE void focusIn();
    // The field lost focus: an empty field shows the placeholder again, dimmed, and so does a field
    // whose text is the placeholder; any other text stays at full opacity.
    Q_INVOKABLE void focusOut();

signals:
    void textChanged();
    void placeholderChanged();
    void fontSizeChanged();
    void maxCharsChanged();
    void typeChanged();
    void opacityChanged();

private:
    void setOpacity(double opacity);

    QString m_text;
    QString m_placeholder;
    double m_fontSize = 36;
    int m_maxChars = 0;
    QString m_type;
    double m_opacity = 1;
    bool m_built = false;
};
