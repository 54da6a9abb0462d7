/*
 * Turns the bytes of a property file into a map of texts, with line positions and problem messages
 * beside it, and reads single texts as numbers. parse() makes one pass over the decoded lines,
 * tallies skipped ones by kind and words the messages at the end. toNumber() shares no state with
 * it and works on a value already taken from the map.
 */
#include "PropertiesFormat.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace PropertiesFormat {

namespace {

// Tallies one kind of skipped line, so that many bad lines give one message. firstLine means
// something only while count is above 0.
struct SkipCount {
    int count = 0;
    int firstLine = 0;
    void add(int line)
    {
        if (count++ == 0)
            firstLine = line;
    }
};

QString describe(const SkipCount &skip, const char *what)
{
    return QStringLiteral("%1 %2 skipped (first: line %3)").arg(skip.count).arg(QLatin1String(what)).arg(skip.firstLine);
}

} // namespace

Result parse(const QByteArray &bytes)
{
    Result result;
    // Stateless makes a multi-byte sequence cut off at the end of the file an error, instead of
    // being held back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        result.problems.append(QStringLiteral("not valid UTF-8; invalid bytes replaced"));

    SkipCount withoutSeparator;
    SkipCount withoutKey;
    int lineNumber = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Used only to recognise blank and comment lines. Key and value are cut from the untrimmed
        // line, or the value would lose its trailing blanks.
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char('!')))
            continue;
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        if (separator < 0) {
            withoutSeparator.add(lineNumber);
            result.linesWithoutSeparator.append(lineNumber);
            continue;
        }
        const QStringView key = line.left(separator).trimmed();
        if (key.isEmpty()) {
            withoutKey.add(lineNumber);
            result.linesWithoutKey.append(lineNumber);
            continue;
        }
        const QString name = key.toString();
        const auto earlier = result.lines.constFind(name);
        if (earlier != result.lines.constEnd())
            result.replacedLines.append({name, *earlier});
        result.lines.insert(name, lineNumber);
        result.entries.insert(name, line.mid(separator + 1).toString());
    }
    if (withoutSeparator.count)
        result.problems.append(describe(withoutSeparator, "lines without '='"));
    if (withoutKey.count)
        result.problems.append(describe(withoutKey, "lines with an empty key"));
    return result;
}

double toNumber(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression hex(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (decimal.match(trimmed).hasMatch())
        return trimmed.toDouble();
    if (hex.match(trimmed).hasMatch()) {
        // Summed as a double, so a long digit string cannot overflow an integer: "0xFF" goes 15,
        // then 15 * 16 + 15 = 255.
        double value = 0;
        for (QChar digit : QStringView(trimmed).mid(2))
            value = value * 16 + QString(digit).toInt(nullptr, 16);
        return value;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace PropertiesFormat
