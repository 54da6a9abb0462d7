#pragma once

#include "util/PropertiesFormat.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The quiz maker's check of a quiz folder: its property file read as the app reads it, every value
// against the kind of its key, the files it names, the catalogue against the game's levels, and the
// contrast of the colour pairs the screens draw. Only errors stop a quiz; warnings are advice.
namespace PropsCheck {

struct Finding {
    int line = 0; // from 1 in the property file; 0 for what belongs to no line (a missing key)
    bool error = true;
    QString key;
    QString message;
};

struct Report {
    QString file; // the property file's path
    bool readable = false;
    PropertiesFormat::Result parsed;
    QList<Finding> findings; // sorted by line

    int errorCount() const;
    bool ok() const { return readable && errorCount() == 0; }
};

// quizDir holds assets/properties.props; every path in it is taken relative to quizDir.
Report check(const QString &quizDir);

QJsonObject toJson(const Report &report);
// One line per finding: "FILE:LINE: error: message" (without LINE for line 0), then a summary line.
QString toText(const Report &report);

// props check QUIZ_DIR [--json]: prints the report; 0 without errors, 1 with.
int run(const QString &quizDir, bool json);

} // namespace PropsCheck
