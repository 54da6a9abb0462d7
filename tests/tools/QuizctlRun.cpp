/*
 * Starts the quizctl binary as a child process, waits for it and hands back its exit code and both
 * output streams, so a test judges it by what it prints and returns. The path helpers beside it
 * locate files of the source tree and make copies a test may alter.
 */
#include "QuizctlRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

QJsonObject QuizctlRun::json() const
{
    // Output that is not a JSON object gives an empty object, not an error.
    return QJsonDocument::fromJson(out).object();
}

QuizctlRun quizctl(const QStringList &args, const QByteArray &secret)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QUIZ_CATALOGUE_SECRET"));
    if (!secret.isEmpty())
        environment.insert(QStringLiteral("QUIZ_CATALOGUE_SECRET"), QString::fromUtf8(secret));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUIZCTL_PATH), args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString source(const char *relative)
{
    return QDir(QStringLiteral(SOURCE_ROOT)).filePath(QString::fromUtf8(relative));
}

bool copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        // mkpath accepts an existing folder, but QFile::copy never overwrites, so a file already
        // at the target ends the copy.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}
