#include "AppDirs.h"

#include <QDir>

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
