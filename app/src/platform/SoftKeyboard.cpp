/*
 * Works out how far a screen moves for the keyboard and passes scripted open and close reports on,
 * but only for watched fields.
 */
#include "SoftKeyboard.h"

#include <algorithm>

double SoftKeyboard::shiftFor(double y, double h, double k)
{
    // With y 50, h 400 and k 300 the overlap is 150, which the cap at y cuts to 50.
    if (k == 0 || y + h <= k)
        return 0;
    return std::max(0.0, std::min(y + h - k, y));
}

void ScriptedSoftKeyboard::watch(QObject *field)
{
    if (field && !isWatched(field))
        m_fields.append(field);
}

bool ScriptedSoftKeyboard::isWatched(const QObject *field) const
{
    return field && std::any_of(m_fields.begin(), m_fields.end(), [field](const QPointer<QObject> &watched) { return watched == field; });
}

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
