#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The property file's form: UTF-8 text, one "key=value" entry per line.
// - The key ends at the first "="; everything after it, further "=" included, is the value, kept exactly
//   (leading and trailing blanks too); only a line end's "\r" is dropped.
// - White space around the key is ignored; keys keep their case. There are no escapes and no
//   continuation lines: a backslash is an ordinary character.
// - Blank lines and lines whose first non-blank character is "#" or "!" are comments.
// - A line without "=", or with an empty key, is skipped; a later entry of the same key wins.
// - A UTF-8 byte order mark at the start is ignored; bytes that are not UTF-8 become U+FFFD.
namespace PropertiesFormat {

using Map = QHash<QString, QString>;

struct Result {
    Map entries;
    // One readable line per kind of problem met, e.g. "3 lines without '=' skipped (first: line 12)".
    QStringList problems;
    // Where things are, lines counted from 1: the line each entry was read from (the later one for a
    // repeated key), the lines skipped, and the earlier lines of repeated keys, in file order.
    QHash<QString, int> lines;
    QList<int> linesWithoutSeparator;
    QList<int> linesWithoutKey;
    QList<QPair<QString, int>> replacedLines;
};

Result parse(const QByteArray &bytes);

// A value read as a number: surrounding white space ignored, empty gives 0, decimal (with optional sign,
// fraction and exponent) or hexadecimal with "0x" gives its value, anything else NaN.
double toNumber(const QString &text);

} // namespace PropertiesFormat
