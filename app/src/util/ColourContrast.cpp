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
    const QColor white(0xff, 0xff, 0xff);
    const QColor navy(0x0a, 0x1a, 0x3f);
    QList<Pair> pairs{
        // The new-game button and the game's next button, with the wrong-answer line of the former.
        {QStringLiteral("newGameButtonFontColor"), QStringLiteral("newGameButtonFillColor"), false},
        {QStringLiteral("newGameButtonFontColor"), QStringLiteral("newGameButtonFillColor2"), false},
        {QStringLiteral("wrongAnswerColor"), QStringLiteral("newGameButtonFillColor"), false},
        {QStringLiteral("wrongAnswerColor"), QStringLiteral("newGameButtonFillColor2"), false},
        // The jokers.
        {QStringLiteral("jokerButtonFontColor"), QStringLiteral("jokerButtonFillColor"), false},
        {QStringLiteral("jokerButtonFontColor"), QStringLiteral("jokerButtonFillColor2"), false},
        // Ranking rows and group lines; the player's own row swaps the two.
        {QStringLiteral("highscoreEntryFontColor"), QStringLiteral("highscoreEntryBackgroundColor"), false},
        {QStringLiteral("highscoreEntryBackgroundColor"), QStringLiteral("highscoreEntryFontColor"), false},
        // The big buttons (the home menu's "Neues Spiel", the settings' reset, the hint's next step).
        {{}, QStringLiteral("bigButtonFillColor"), false, navy},
        {{}, QStringLiteral("bigButtonFillColor2"), false, navy},
        // The highscore and hint buttons.
        {{}, QStringLiteral("highscoreButtonFillColor"), false, white},
        {{}, QStringLiteral("highscoreButtonFillColor2"), false, white},
        // The question in its box.
        {{}, QStringLiteral("questionFillColor"), false, white},
        // The switches' "an" on the accent colour.
        {{}, QStringLiteral("color"), false, QColor(0x42, 0x40, 0x40)},
    };
    // The answer texts on each stop of the answer buttons' gradient, and on the pressed colour.
    for (const char *key : {"gradient1AnswerButton", "gradient2AnswerButton", "gradient3AnswerButton", "gradient4AnswerButton",
                            "gradient5AnswerButton", "gradientDownAnswerButton"})
        pairs.append({{}, QString::fromLatin1(key), false, white});
    return pairs;
}

} // namespace ColourContrast
