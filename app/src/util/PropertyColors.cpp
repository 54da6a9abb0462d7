/*
 * Turns numeric property values into Qt colours and opacities for QML, keeping no copy of them, so
 * each call sees the configuration's present values.
 */
#include "PropertyColors.h"

#include "ColourContrast.h"
#include "PropertyFileLoader.h"

#include <cmath>

PropertyColors::PropertyColors(const ModelConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
}

PropertyColors *PropertyColors::create(QQmlEngine *, QJSEngine *)
{
    // The shared loader must exist by the time QML first asks for this singleton.
    return new PropertyColors(*PropertyFileLoader::getInstance());
}

QColor PropertyColors::color(const QString &key, const QString &fallback) const
{
    const double number = m_config.getNumericValue(key);
    // NaN and values beyond 24 bits must be stopped before the integer conversion. 255 gives
    // opaque blue, since fromRgb() ignores the alpha byte.
    if (!std::isfinite(number) || number < 0 || number > 0xFFFFFF)
        return QColor::fromString(fallback);
    return QColor::fromRgb(QRgb(number));
}

double PropertyColors::alpha(const QString &key, double fallback) const
{
    const double number = m_config.getNumericValue(key);
    return std::isfinite(number) ? qBound(0.0, number, 1.0) : fallback;
}

QColor PropertyColors::readableOn(const QString &backgroundKey) const
{
    // A key without a usable number counts as a black background. Equal ratios give white.
    const QColor background = color(backgroundKey);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ColourContrast::ratio(black, background) > ColourContrast::ratio(white, background) ? black : white;
}
