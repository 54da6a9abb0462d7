/*
 * Swaps a staged set of files into the storage tree by renames, with a marker file on disk
 * recording that the swap has begun. The caller runs begin(), writes into stagingDir() and then
 * calls commit(), which checks for obstacles, writes the marker and leaves the moving to
 * finishPending(). That same function serves a later start, so normal and interrupted switches
 * take one path. Progress is kept in the file system alone: whatever still lies in staging has yet
 * to be moved.
 */
#include "ContentSwitch.h"

#include "PropertyFileLoader.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {
// The staged files relative to the staging folder, assets/properties.props last, and the folders.
struct Staged {
    QStringList folders;
    QStringList files;
};

Staged listStaged(const QString &staging)
{
    Staged staged;
    const QDir root(staging);
    QDirIterator it(staging, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        (info.isDir() ? staged.folders : staged.files) << root.relativeFilePath(info.filePath());
    }
    staged.files.sort();
    // Sorting alone would place the properties file among the others; taking it out and appending
    // it makes it the last to be renamed.
    if (staged.files.removeOne(PropertyFileLoader::PROPERTIES_FILENAME))
        staged.files << PropertyFileLoader::PROPERTIES_FILENAME;
    return staged;
}

// rename(2) replaces the destination in one step; QFile::rename refuses an existing destination.
bool moveFile(const QString &from, const QString &to)
{
    // Rename cannot cross file systems, which is why staging has to share one with its target.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    qWarning().noquote() << "update: cannot move" << from << "to" << to;
    return false;
}

// Can be repeated after an interruption: files already moved are no longer listed in staging, and
// mkpath accepts folders that exist.
bool moveStaged(const QString &storage, const QString &staging)
{
    const Staged staged = listStaged(staging);
    const QDir from(staging);
    const QDir to(storage);
    for (const QString &folder : staged.folders)
        if (!to.mkpath(folder))
            return false;
    for (const QString &file : staged.files)
        if (!moveFile(from.filePath(file), to.filePath(file)))
            return false;
    return true;
}
} // namespace

ContentSwitch::ContentSwitch(QString storageDir)
    : m_storage(std::move(storageDir))
{
}

QString ContentSwitch::stagingDir() const
{
    return QDir(m_storage).filePath(STAGING_FOLDER);
}

bool ContentSwitch::begin()
{
    finishPending(m_storage);
    QDir(stagingDir()).removeRecursively();
    return QDir().mkpath(stagingDir());
}

bool ContentSwitch::commit()
{
    const Staged staged = listStaged(stagingDir());
    const QDir to(m_storage);
    // Obstacles are looked for before the marker is written, while staging can still be dropped
    // with the tree untouched.
    for (const QString &folder : staged.folders)
        if (QFileInfo(to.filePath(folder)).isFile()) {
            qWarning().noquote() << "update: a file stands where the folder" << folder << "belongs";
            discard();
            return false;
        }
    for (const QString &file : staged.files)
        if (QFileInfo(to.filePath(file)).isDir()) {
            qWarning().noquote() << "update: a folder stands where the file" << file << "belongs";
            discard();
            return false;
        }
    // QSaveFile writes a temporary file and renames it on commit, so the marker never appears half
    // written. Once it exists, the switch can only go forward.
    QSaveFile marker(to.filePath(MARKER_FILE));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("commit\n") < 0 || !marker.commit()) {
        qWarning().noquote() << "update: cannot begin the switch -" << marker.errorString();
        discard();
        return false;
    }
    return finishPending(m_storage);
}

void ContentSwitch::discard()
{
    QDir(stagingDir()).removeRecursively();
}

bool ContentSwitch::finishPending(const QString &storageDir)
{
    const QDir storage(storageDir);
    const QString staging = storage.filePath(STAGING_FOLDER);
    const QString marker = storage.filePath(MARKER_FILE);
    if (QFileInfo::exists(marker)) {
        // On failure both marker and staging remain, so a later call can go on with the files that
        // are left.
        if (!moveStaged(storageDir, staging))
            return false;
        // The marker goes before the staging folder: a marker without staging would be harmless, but
        // staging without a marker is taken for an unfinished one and thrown away.
        if (!QFile::remove(marker))
            return false;
    }
    QDir(staging).removeRecursively();
    // Temporary copies of a marker whose writing a kill cut short.
    for (const QString &name : storage.entryList({MARKER_FILE + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(storage.filePath(name));
    return true;
}
