/*
 * Copies the assets folder of an installation into the storage directory through a staging area:
 * stageTree() fills the staging directory of a ContentSwitch, and copyAssets() then commits it, or
 * discards it when one entry could not be copied.
 */
#include "TreeCopy.h"

#include "ContentSwitch.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kAssets = QStringLiteral("assets");

// Copies every folder and file below source into staging, all relative to the two roots.
bool stageTree(const QDir &sourceRoot, const QDir &storageRoot, const QDir &staging)
{
    QDirIterator it(sourceRoot.filePath(kAssets), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = sourceRoot.relativeFilePath(info.filePath());
        if (info.isDir()) {
            // Folders are made even when they hold no file, so empty ones reach the copy too.
            if (!staging.mkpath(relative))
                return false;
            continue;
        }
        // Tested as part of the name, so a companion such as quiz.db-wal is kept like quiz.db
        // itself; each name is looked up on its own.
        if (info.fileName().contains(QLatin1String("quiz.db")) && storageRoot.exists(relative))
            continue;
        if (!staging.mkpath(QFileInfo(relative).path()) || !QFile::copy(info.filePath(), staging.filePath(relative))) {
            qWarning().noquote() << "update: cannot copy" << info.filePath();
            return false;
        }
    }
    return true;
}
} // namespace

bool TreeCopy::copyAssets(const QString &applicationDir, const QString &storageDir)
{
    ContentSwitch change(storageDir);
    if (!change.begin())
        return false;
    if (!stageTree(QDir(applicationDir), QDir(storageDir), QDir(change.stagingDir()))) {
        change.discard();
        return false;
    }
    return change.commit();
}
