#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The "catalogue" subcommands of quizctl. Each returns the process's exit code: 0 on success, 1 when the
// catalogue fails its check or its checksum. Bad input raises UsageError, which main turns into one line
// on stderr and exit code 2.
namespace CatalogueCommands {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// check FILE [--encoded] [--app-dir DIR]: prints a JSON summary.
int check(const QString &file, bool encoded, const QString &appDir);
// dump FILE [--encoded]: one JSON object per question, in file order.
int dump(const QString &file, bool encoded);
// encode IN OUT / decode IN OUT, with the catalogue secret.
int encode(const QString &in, const QString &out);
int decode(const QString &in, const QString &out);

} // namespace CatalogueCommands
