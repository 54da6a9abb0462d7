/*
 * Stores two root folders as absolute paths, so a later change of working directory does not move
 * them, and resolves relative paths against either.
 */
#include "AppDirs.h"

#include <QDir>
#include <QFileInfo>

void AppDirs::setApplicationDir(const QString &dir)
{
    m_applicationDir = QDir(dir).absolutePath();
}

void AppDirs::setStorageDir(const QString &dir)
{
    m_storageDir = QDir(dir).absolutePath();
}

QString AppDirs::resolve(const QString &relativePath, bool useStorageDir) const
{
    return QDir(useStorageDir ? m_storageDir : m_applicationDir).filePath(relativePath);
}

QString AppDirs::sampleQuizDir(const QString &executableDir)
{
    const QDir dir(executableDir);
    const QString built = dir.absoluteFilePath(QStringLiteral("sample-quiz"));
    // cleanPath works on the text alone, so it also handles a missing folder.
    return QDir::cleanPath(QFileInfo(built).isDir() ? built : dir.absoluteFilePath(QStringLiteral(QUIZ_INSTALLED_SAMPLE_QUIZ)));
}
