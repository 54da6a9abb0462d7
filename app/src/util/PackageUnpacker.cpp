#include "PackageUnpacker.h"

#include "PropertyFileLoader.h"
#include "TreeCopy.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

PackageUnpacker::PackageUnpacker(QString targetDir)
    : m_target(std::move(targetDir))
{
}

bool PackageUnpacker::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    const QStringList segments = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &segment : segments)
        if (segment == QLatin1String("..") || segment == PackageUnpacker::STAGING_FOLDER)
            return false;
    return true;
}

bool PackageUnpacker::unpack(const QString &zipPath)
{
    m_skipped.clear();
    m_staged.clear();
    const QString staging = QDir(m_target).filePath(STAGING_FOLDER);
    QDir(staging).removeRecursively();
    const bool staged = stage(zipPath, staging);
    const bool moved = staged && moveIntoPlace(staging);
    QDir(staging).removeRecursively();
    return moved;
}

bool PackageUnpacker::stage(const QString &zipPath, const QString &staging)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        qWarning().noquote() << "update: not a readable package:" << zipPath;
        return false;
    }
    if (zip.getEntriesCount() > MAX_ENTRIES) {
        qWarning().noquote() << "update: package has" << zip.getEntriesCount() << "entries, more than" << MAX_ENTRIES;
        return false;
    }
    const QDir dir(staging);
    qint64 unpackedBytes = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return false;
        if (!isSafeEntryName(info.name) || info.isSymbolicLink()) {
            m_skipped << info.name;
            continue;
        }
        if (info.name.endsWith(QLatin1Char('/'))) {
            if (!dir.mkpath(info.name))
                return false;
            continue;
        }
        unpackedBytes += qint64(info.uncompressedSize);
        if (unpackedBytes > MAX_UNPACKED_BYTES) {
            qWarning().noquote() << "update: package unpacks to more than" << MAX_UNPACKED_BYTES << "bytes";
            return false;
        }
        QuaZipFile entry(&zip);
        QSaveFile out(dir.filePath(info.name));
        if (!dir.mkpath(QFileInfo(out.fileName()).path()) || !entry.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            qWarning().noquote() << "update: cannot unpack" << info.name;
            return false;
        }
        const QByteArray bytes = entry.readAll();
        entry.close();
        // A cut-off or damaged entry fails its CRC check on close.
        if (entry.getZipError() != UNZ_OK || bytes.size() != qint64(info.uncompressedSize) || out.write(bytes) != bytes.size()
            || !out.commit()) {
            qWarning().noquote() << "update: cannot unpack" << info.name;
            return false;
        }
        m_staged.removeOne(info.name);
        m_staged << info.name;
    }
    if (zip.getZipError() != UNZ_OK) {
        qWarning().noquote() << "update: package is damaged:" << zipPath;
        return false;
    }
    return true;
}

bool PackageUnpacker::moveIntoPlace(const QString &staging)
{
    if (m_staged.removeOne(PropertyFileLoader::PROPERTIES_FILENAME))
        m_staged << PropertyFileLoader::PROPERTIES_FILENAME;
    const QDir from(staging);
    const QDir to(m_target);
    for (const QString &relative : std::as_const(m_staged))
        if (!TreeCopy::replaceFile(from.filePath(relative), to.filePath(relative)))
            return false;
    return true;
}
