#pragma once

#include "data/Question.h"

#include <QString>
#include <QStringView>

// One record of the question catalogue's plain form: fields separated by ";",
//     1 free | 2 question | 3 level | 4 correct answer | 5-7 wrong answers | 8 hint | 9 image | 10 free
// A record with 8, 9 or 10 fields is a question. In question, answers and hint "@-@" stands for ";".
namespace CatalogueLine {

inline constexpr int MIN_FIELDS = 8;
inline constexpr int MAX_FIELDS = 10;
inline const QString IMAGE_FOLDER = QStringLiteral("assets/img/qimg/");

// Replaces "&bdquo#", "&ldquo#" and "&ndash#" by „, “ and the hyphen-minus "-", everywhere.
void replacePatterns(QString &text);

struct Parsed {
    int fieldCount = 0;
    double level = 0;          // field 3 as a number; NaN when missing or not a number
    Question *question = nullptr; // a new, parentless question, or null when the line is no question
};

// Parses a line after the patterns are replaced. The line's CR, if any, stays part of its last field.
Parsed parse(QStringView line);

// The level as a number: white space ignored, empty gives 0, a number gives its value, else NaN.
double toLevel(QStringView field);

} // namespace CatalogueLine
