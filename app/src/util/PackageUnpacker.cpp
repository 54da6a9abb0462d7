/*
 * Unpacks a ZIP package into a staging folder and has ContentSwitch move the result into place
 * once everything was written. unpack() frames the attempt, stage() walks the entries and
 * copyEntry() moves the bytes, each passing a failure up as false. The cancel flag is read for
 * each entry and piece, and once more before the switch.
 */
#include "PackageUnpacker.h"

#include "ContentSwitch.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {
constexpr qint64 kPieceBytes = 256 * 1024;

// Copies the open entry into out piece by piece; false on a short read or write, or when cancelled.
bool copyEntry(QuaZipFile &entry, QSaveFile &out, qint64 expected, const std::atomic<bool> &cancelled)
{
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        if (cancelled)
            return false;
        const qint64 read = entry.read(piece.data(), piece.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (out.write(piece.constData(), read) != read)
            return false;
        copied += read;
    }
    // The archive states each entry's size; one that yields fewer or more bytes counts as failed.
    return copied == expected;
}
} // namespace

PackageUnpacker::PackageUnpacker(QString targetDir)
    : m_target(std::move(targetDir))
{
}

bool PackageUnpacker::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    // Backslashes count as separators too, so "a\..\b" is refused, while "a..b" passes because
    // whole segments are compared. The switch's own folder and marker names are refused at any
    // depth, so a package cannot interfere with them.
    const QStringList segments = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &segment : segments)
        if (segment == QLatin1String("..") || segment == ContentSwitch::STAGING_FOLDER || segment == ContentSwitch::MARKER_FILE)
            return false;
    return true;
}

bool PackageUnpacker::unpack(const QString &zipPath)
{
    m_skipped.clear();
    ContentSwitch change(m_target);
    if (!change.begin())
        return false;
    if (!stage(zipPath, change.stagingDir()) || m_cancelled) {
        change.discard();
        return false;
    }
    return change.commit();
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
        if (m_cancelled || !zip.getCurrentFileInfo(&info))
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
        // The declared size is added before the entry is opened: with two entries of 300 MiB, the
        // second brings the sum to 600 MiB and ends the run.
        unpackedBytes += qint64(info.uncompressedSize);
        if (unpackedBytes > MAX_UNPACKED_BYTES) {
            qWarning().noquote() << "update: package unpacks to more than" << MAX_UNPACKED_BYTES << "bytes";
            return false;
        }
        QuaZipFile entry(&zip);
        // QSaveFile shows the file under its name at commit(), so an early return leaves no
        // half-written one. The folder is created first because an archive need not list its
        // folders.
        QSaveFile out(dir.filePath(info.name));
        if (!dir.mkpath(QFileInfo(out.fileName()).path()) || !entry.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            qWarning().noquote() << "update: cannot unpack" << info.name;
            return false;
        }
        const bool copied = copyEntry(entry, out, qint64(info.uncompressedSize), m_cancelled);
        entry.close();
        // A cut-off or damaged entry fails its CRC check on close.
        if (!copied || entry.getZipError() != UNZ_OK || !out.commit()) {
            if (!m_cancelled)
                qWarning().noquote() << "update: cannot unpack" << info.name;
            return false;
        }
    }
    // The loop ends both after the last entry and on a read error; the error code tells them
    // apart.
    if (zip.getZipError() != UNZ_OK) {
        qWarning().noquote() << "update: package is damaged:" << zipPath;
        return false;
    }
    return true;
}
