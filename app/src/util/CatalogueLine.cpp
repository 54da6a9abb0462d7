/*
 * Turns one catalogue record into a Question, after its text has been through replacePatterns. The
 * line is cut at each ";" without copying, the level is read, and only a record with an accepted
 * number of fields gets a question. An escaped semicolon is restored after the cutting, so it
 * never splits a field.
 */
#include "CatalogueLine.h"

#include "PropertiesFormat.h"

#include <QVarLengthArray>

#include <limits>

namespace CatalogueLine {

namespace {

const QString SEMICOLON_PATTERN = QStringLiteral("@-@");

QString unescaped(QStringView field)
{
    QString text = field.toString();
    if (text.contains(SEMICOLON_PATTERN))
        text.replace(SEMICOLON_PATTERN, QStringLiteral(";"));
    return text;
}

} // namespace

void replacePatterns(QString &text)
{
    // Each pattern ends in "#", so text without one needs no search.
    if (!text.contains(QLatin1Char('#')))
        return;
    text.replace(QStringLiteral("&bdquo#"), QStringLiteral("\u201E"));
    text.replace(QStringLiteral("&ldquo#"), QStringLiteral("\u201C"));
    text.replace(QStringLiteral("&ndash#"), QStringLiteral("-"));
}

double toLevel(QStringView field)
{
    // Shortcut for a single ASCII digit. The limit of 128 keeps out digits of other scripts, for
    // which subtracting '0' would give a wrong number.
    if (field.size() == 1 && field.at(0).isDigit() && field.at(0).unicode() < 128)
        return field.at(0).unicode() - '0';
    return PropertiesFormat::toNumber(field.toString());
}

Parsed parse(QStringView line)
{
    Parsed parsed;
    // Only the first MAX_FIELDS + 1 fields are kept; the rest are only counted.
    QVarLengthArray<QStringView, MAX_FIELDS + 1> fields;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = line.indexOf(QLatin1Char(';'), start);
        if (fields.size() <= MAX_FIELDS)
            fields.append(line.mid(start, end < 0 ? -1 : end - start));
        ++parsed.fieldCount;
        if (end < 0)
            break;
        start = end + 1;
    }
    // Set before the field count is checked, so a rejected line with at least three fields still
    // reports its level.
    parsed.level = fields.size() >= 3 ? toLevel(fields[2]) : std::numeric_limits<double>::quiet_NaN();
    if (parsed.fieldCount < MIN_FIELDS || parsed.fieldCount > MAX_FIELDS)
        return parsed;

    // At least 8 fields exist from here on, so indices up to 7 are valid and only index 8 needs
    // its own check.
    auto *question = new Question;
    question->setQuestion(unescaped(fields[1]));
    question->setLevel(parsed.level);
    question->setAnswerA(unescaped(fields[3]), true);
    question->setAnswerB(unescaped(fields[4]), false);
    question->setAnswerC(unescaped(fields[5]), false);
    question->setAnswerD(unescaped(fields[6]), false);
    // A hint of up to three characters is treated as absent, as is the word "EMPTY".
    if (fields[7].size() > 3 && fields[7] != QLatin1String("EMPTY"))
        question->setHint(unescaped(fields[7]));
    if (fields.size() > 8 && fields[8].size() > 3)
        question->setQImg(IMAGE_FOLDER + fields[8].toString());
    parsed.question = question;
    return parsed;
}

} // namespace CatalogueLine
