/*
 * Turns a text into one line with single spaces, treating its first line feed specially.
 */
#include "TextPage.h"

#include <QRegularExpression>

QString TextPage::markup(const QString &text)
{
    QString result = text;
    const qsizetype lineFeed = result.indexOf(QLatin1Char('\n'));
    if (lineFeed >= 0) {
        // "one\ntwo" gets a space; beside white space or at either end the line feed is simply
        // dropped.
        const bool betweenWords = lineFeed > 0 && lineFeed + 1 < result.size() && !result.at(lineFeed - 1).isSpace()
            && !result.at(lineFeed + 1).isSpace();
        result.replace(lineFeed, 1, betweenWords ? QStringLiteral(" ") : QString());
    }
    static const QRegularExpression whiteSpace(QStringLiteral("[ \\t\\r\\n]+"));
    return result.replace(whiteSpace, QStringLiteral(" "));
}
