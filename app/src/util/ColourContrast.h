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

// A text drawn on a background colour of the property file, in a colour of the property file (textKey)
// or, where textKey is empty, in a colour the screens fix (fixedText). A pair whose background is a
// gradient is listed once per stop.
struct Pair
{
    QString textKey;
    QString backgroundKey;
    bool largeText = false;
    QColor fixedText = {};
};

// The pairs the screens draw with a background (and perhaps a text colour) from the property file: the
// app's checks and the quiz makers' tool read the same list. Colours that the screens fix on both sides,
// and the answer letters' right and wrong colours (told by a second sign as well), are not listed.
QList<Pair> propertyPairs();

} // namespace ColourContrast
