/*
 * Turns a catalogue that has been read into JSON: one summary of the whole file for the check, and
 * one object per question for the dump. The summary takes its counts per level from the catalogue,
 * and hints and images from the questions in file order. Nothing is printed or thrown here; the
 * value of ok in the summary is what the caller makes its exit code from.
 */
#include "CatalogueReport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

namespace CatalogueReport {

namespace {

// A null string means that there is no text and becomes JSON null; an empty but not null string
// stays "".
QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue levelValue(double level)
{
    // JSON has no number for NaN or infinity, so such levels become null.
    return std::isfinite(level) ? QJsonValue(level) : QJsonValue(QJsonValue::Null);
}

QString levelName(double level)
{
    return std::isnan(level) ? QStringLiteral("NaN") : QString::number(level);
}

} // namespace

QJsonObject summary(const QuestionCatalogueReader::Result &result, bool encoded, const QString &appDir)
{
    // Needed even after failed decoding, since check() calls this whatever the status is.
    const QuestionCatalogue &catalogue = *result.catalogue;
    QJsonObject perLevel;
    for (double level : catalogue.levels())
        perLevel.insert(levelName(level), int(catalogue.questionsAt(level).size()));
    QJsonArray emptyLevels;
    for (int level = 1; level <= 5; ++level)
        if (catalogue.questionsAt(level).isEmpty())
            emptyLevels.append(level);

    QJsonArray skipped;
    for (const QuestionCatalogueReader::SkippedLine &line : result.skipped)
        skipped.append(QJsonObject{{"line", line.line}, {"reason", QuestionCatalogueReader::describe(line)}});

    int hints = 0, links = 0, images = 0;
    QStringList missing;
    for (const Question *question : result.inFileOrder) {
        hints += !question->hint().isNull();
        links += question->hint().contains(QLatin1String("href="));
        if (question->qImg().isNull())
            continue;
        ++images;
        // images counts uses, missing counts files: an absent image shared by two questions adds 2
        // to images and one entry here.
        if (!appDir.isEmpty() && !QFileInfo::exists(QDir(appDir).filePath(question->qImg())) && !missing.contains(question->qImg()))
            missing.append(question->qImg());
    }

    const bool decoded = result.decoding == CatalogueCodec::Status::Ok;
    // Skipped lines, missing images and invalid UTF-8 are reported without making ok false.
    QJsonObject summary{
        {"ok", decoded && emptyLevels.isEmpty()},
        {"encoded", encoded},
        {"decoding", CatalogueCodec::describe(result.decoding)},
        {"questions", catalogue.size()},
        {"questionsPerLevel", perLevel},
        {"emptyLevels", emptyLevels},
        {"skippedLines", skipped},
        {"hints", hints},
        {"hintsWithLink", links},
        {"images", images},
        {"crLineEnds", result.crLineEnds},
        {"invalidUtf8", result.invalidUtf8},
    };
    // Left out when no folder was given, so that "not looked for" differs from an empty list,
    // "none missing".
    if (!appDir.isEmpty())
        summary.insert("missingImages", QJsonArray::fromStringList(missing));
    return summary;
}

QJsonObject question(const Question &question)
{
    QJsonArray answers;
    for (const Answer *answer : {question.answerA(), question.answerB(), question.answerC(), question.answerD()})
        answers.append(answer->answer());
    return QJsonObject{
        {"level", levelValue(question.level())},
        {"question", question.question()},
        {"answers", answers},
        {"hint", textOrNull(question.hint())},
        {"qImg", textOrNull(question.qImg())},
    };
}

} // namespace CatalogueReport
