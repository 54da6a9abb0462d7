#include "PropertyColors.h"

#include "PropertyFileLoader.h"

#include <cmath>

QColor PropertyColors::color(const QString &key, const QString &fallback)
{
    const double number = PropertyFileLoader::getInstance()->getNumericValue(key);
    if (!std::isfinite(number) || number < 0 || number > 0xFFFFFF)
        return QColor::fromString(fallback);
    return QColor::fromRgb(QRgb(number));
}

double PropertyColors::alpha(const QString &key, double fallback)
{
    const double number = PropertyFileLoader::getInstance()->getNumericValue(key);
    return std::isfinite(number) ? qBound(0.0, number, 1.0) : fallback;
}
