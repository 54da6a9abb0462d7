#pragma once

#include <QString>

#include <optional>

// The "package" subcommands of quizctl: content packages as the app's content update takes them.
// Each returns the exit code: 0 on success, 1 when the quiz or the package fails its check. Bad input
// raises CatalogueCommands::UsageError (exit code 2).
namespace PackageCommands {

// The path in a package of the working database: a package that carries it replaces every player's
// settings, player id and local scores.
inline const QString DATABASE_ENTRY = QStringLiteral("assets/db/quiz.db");

struct BuildOptions {
    QString quizDir;
    QString output;
    std::optional<qint64> timestamp; // default: the quiz's own plus one day
    bool withDatabase = false;
};

// package build QUIZ_DIR [--timestamp MS] [--with-database] -o FILE.zip: every file under the quiz's
// assets/ (symbolic links and the working database left out), the property file with the new timestamp.
// Refuses a quiz that fails the props check and a timestamp not above the quiz's own.
int build(const BuildOptions &options);

// package check FILE.zip [--json]: unpacks the package with the app's own unpacker into a scratch folder
// and reports what a device would install; unsafe entries and broken limits fail the check.
int check(const QString &zipPath, bool json);

} // namespace PackageCommands
