/*
 * Keeps the placeholder inside the text itself and swaps it in and out as the field is built,
 * focused and left. Each setter compares first and signals only a real change, so a binding that
 * writes the same value back ends there.
 */
#include "OrvoInput.h"

OrvoInput::OrvoInput(QObject *parent)
    : QObject(parent)
{
}

void OrvoInput::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

void OrvoInput::setPlaceholder(const QString &placeholder)
{
    if (m_placeholder == placeholder)
        return;
    // Before the field is built it shows nothing yet; built() puts the placeholder in.
    if (m_built && m_text == m_placeholder)
        setText(placeholder);
    // Stored only after the comparison above, which needs the old placeholder to tell whether the
    // field is showing it.
    m_placeholder = placeholder;
    emit placeholderChanged();
}

void OrvoInput::setFontSize(double size)
{
    if (qFuzzyCompare(m_fontSize, size))
        return;
    m_fontSize = size;
    emit fontSizeChanged();
}

void OrvoInput::setMaxChars(int maxChars)
{
    if (m_maxChars == maxChars)
        return;
    m_maxChars = maxChars;
    emit maxCharsChanged();
}

void OrvoInput::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
}

void OrvoInput::setOpacity(double opacity)
{
    // Opacity is only ever DIMMED or 1, so this relative comparison never meets 0, where it would
    // be unreliable.
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    emit opacityChanged();
}

void OrvoInput::built()
{
    m_built = true;
    if (m_text.isEmpty()) {
        setText(m_placeholder);
        setOpacity(DIMMED);
    } else {
        setOpacity(1);
    }
}

void OrvoInput::focusIn()
{
    if (m_text == m_placeholder)
        setText(QString());
    // Also a text set from outside while the placeholder was shown gets full opacity now.
    setOpacity(1);
}

void OrvoInput::focusOut()
{
    if (m_text.isEmpty()) {
        setText(m_placeholder);
        setOpacity(DIMMED);
    } else {
        // The text can equal the placeholder here if it was typed or set during focus.
        setOpacity(m_text == m_placeholder ? DIMMED : 1);
    }
}
