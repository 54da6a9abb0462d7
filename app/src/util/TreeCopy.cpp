#include "TreeCopy.h"

#include "PropertyFileLoader.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
bool copyOneFile(const QString &from, const QString &to)
{
    const QString partial = to + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, partial)) {
        qWarning().noquote() << "update: cannot copy" << from << "to" << to;
        QFile::remove(partial);
        return false;
    }
    return TreeCopy::replaceFile(partial, to);
}
} // namespace

bool TreeCopy::replaceFile(const QString &from, const QString &to)
{
    if (!QDir().mkpath(QFileInfo(to).path()))
        return false;
    // rename(2) replaces the destination atomically; QFile::rename refuses an existing destination.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        qWarning().noquote() << "update: cannot move" << from << "to" << to;
        QFile::remove(from);
        return false;
    }
    return true;
}

bool TreeCopy::copyTree(const QString &source, const QString &destination)
{
    const QDir from(source);
    const QDir to(destination);
    QStringList files;
    QDirIterator it(source, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = from.relativeFilePath(info.filePath());
        if (info.isDir()) {
            if (!to.mkpath(relative))
                return false;
        } else if (!info.fileName().contains(QLatin1String("quiz.db")) || !to.exists(relative)) {
            files << relative;
        }
    }
    const bool marksTree = files.removeOne(PropertyFileLoader::PROPERTIES_FILENAME);
    if (marksTree)
        files << PropertyFileLoader::PROPERTIES_FILENAME;
    for (const QString &relative : std::as_const(files))
        if (!copyOneFile(from.filePath(relative), to.filePath(relative)))
            return false;
    return true;
}
