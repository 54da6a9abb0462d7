#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Contrast of text against its background as the web's accessibility guidelines measure it: the ratio of
// the two relative luminances, each plus 0.05, lighter over darker; from 1 (same colour) to 21 (black on
// white). Normal text needs 4.5, large text (24 px and up, or 18.7 px bold) 3.
namespace ColourContrast {

double relativeLuminance(const QColor &colour);
double ratio(const QColor &text, const QColor &background);
double requiredRatio(bool largeText);

// A text colour of the property file drawn on a background colour of the property file. A pair whose
// background is a gradient is listed once per stop.
struct Pair
{
    QString textKey;
    QString backgroundKey;
    bool largeText = false;
};

// The pairs the screens draw from the property file: the app's checks and the quiz makers' tool read the
// same list.
QList<Pair> propertyPairs();

} // namespace ColourContrast
