#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// quizctl run as a separate process, as quiz makers run it.
struct QuizctlRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const;
};

// Runs quizctl with args; secret, when not empty, is handed over as QUIZ_CATALOGUE_SECRET (otherwise the
// variable is removed, so the built-in secret applies).
QuizctlRun quizctl(const QStringList &args, const QByteArray &secret = {});

// A path below the source tree.
QString source(const char *relative);

// Copies the folder from into to (which must not exist yet), files and folders; false on a failure.
bool copyTree(const QString &from, const QString &to);
