#pragma once

#include "util/QuestionCatalogueReader.h"

#include <QJsonObject>
#include <QStringList>

// JSON views of a read catalogue, for quiz makers and their scripts.
namespace CatalogueReport {

// Questions per level, skipped lines with their reasons, hints, images, the levels 1 to 5 that are
// empty and, when appDir is not empty, the image files that the app directory lacks. "ok" is false when
// a level 1 to 5 is empty or an encoded file did not decode.
QJsonObject summary(const QuestionCatalogueReader::Result &result, bool encoded, const QString &appDir);

// One question as the app loads it: level, question, the four answers in stored order (correct first),
// hint and qImg (null when unset).
QJsonObject question(const Question &question);

} // namespace CatalogueReport
