/*
 * Tells screens when the keyboard opens or closes over a field they watch, and works out how far
 * they move up. Input method and focus signals all lead to one update, which compares the current
 * state with the last one reported and emits only the difference. The scripted variant emits
 * straight from its calls and keeps no such state.
 */
#include "SoftKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

#include <algorithm>

// With y 500, h 40 and k 300 the shift is 240; with y 100, h 400 and k 50 the overlap of 450 is
// cut to 100.
double SoftKeyboard::shiftFor(double y, double h, double k)
{
    if (k == 0 || y + h <= k)
        return 0;
    return std::max(0.0, std::min(y + h - k, y));
}

void SoftKeyboard::watch(QObject *field)
{
    m_fields.removeIf([](const QPointer<QObject> &watched) { return watched.isNull(); });
    if (field && !isWatched(field))
        m_fields.append(field);
}

bool SoftKeyboard::isWatched(const QObject *field) const
{
    return field && std::any_of(m_fields.begin(), m_fields.end(), [field](const QPointer<QObject> &watched) { return watched == field; });
}

void InputMethodSoftKeyboard::watch(QObject *field)
{
    SoftKeyboard::watch(field);
    listen();
}

void InputMethodSoftKeyboard::listen()
{
    // Without an application object the flag stays false, so a later watch() tries again.
    if (m_listening || !qGuiApp)
        return;
    m_listening = true;
    QInputMethod *method = QGuiApplication::inputMethod();
    connect(method, &QInputMethod::visibleChanged, this, &InputMethodSoftKeyboard::update);
    connect(method, &QInputMethod::keyboardRectangleChanged, this, &InputMethodSoftKeyboard::update);
    connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, &InputMethodSoftKeyboard::update);
}

QObject *InputMethodSoftKeyboard::focusedField() const
{
    QObject *focused = QGuiApplication::focusObject();
    if (!focused)
        return nullptr;
    QObject *field = focused->property("field").value<QObject *>();
    return isWatched(field) ? field : nullptr;
}

void InputMethodSoftKeyboard::update()
{
    if (!m_listening)
        return;
    QInputMethod *method = QGuiApplication::inputMethod();
    QObject *field = method->isVisible() ? focusedField() : nullptr;
    if (m_open && m_open != field) {
        QObject *was = m_open;
        // Cleared before the signal, so a listener that leads back here does not get the same
        // close twice.
        m_open = nullptr;
        emit closed(was);
    }
    if (!field)
        return;
    const QRectF area = method->keyboardRectangle();
    // An edge of 0 makes shiftFor() return 0.
    const double top = area.isEmpty() ? 0 : area.top();
    if (m_open == field && m_top == top)
        return;
    m_open = field;
    m_top = top;
    emit opened(field, top);
}

// Opening twice reports twice.
bool ScriptedSoftKeyboard::open(QObject *field, double keyboardTop)
{
    if (!isWatched(field))
        return false;
    emit opened(field, keyboardTop);
    return true;
}

bool ScriptedSoftKeyboard::close(QObject *field)
{
    if (!isWatched(field))
        return false;
    emit closed(field);
    return true;
}
