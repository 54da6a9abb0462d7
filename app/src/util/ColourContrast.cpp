#include "ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace ColourContrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &text, const QColor &background)
{
    const double a = relativeLuminance(text);
    const double b = relativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double requiredRatio(bool largeText)
{
    return largeText ? 3.0 : 4.5;
}

QList<Pair> propertyPairs()
{
    return {
        {QStringLiteral("newGameButtonFontColor"), QStringLiteral("newGameButtonFillColor"), false},
        {QStringLiteral("newGameButtonFontColor"), QStringLiteral("newGameButtonFillColor2"), false},
        {QStringLiteral("jokerButtonFontColor"), QStringLiteral("jokerButtonFillColor"), false},
        {QStringLiteral("jokerButtonFontColor"), QStringLiteral("jokerButtonFillColor2"), false},
        {QStringLiteral("highscoreEntryFontColor"), QStringLiteral("highscoreEntryBackgroundColor"), false},
    };
}

} // namespace ColourContrast
