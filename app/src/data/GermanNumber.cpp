/*
 * Writes numbers through one shared German QLocale; doubles are rounded first, halves away from
 * zero.
 */
#include "GermanNumber.h"

#include <QLocale>

#include <cmath>

QString GermanNumber::format(qint64 value)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(value);
}

QString GermanNumber::grouped(double value) const
{
    return format(qint64(std::llround(value)));
}
