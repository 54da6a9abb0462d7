#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

// Lays a content package (a ZIP archive) over the storage tree.
//
// The archive is unpacked whole into the staging folder of a ContentSwitch first; only when every entry
// has been read and written there are the files switched into place (see ContentSwitch: a start sees
// the old tree or the new one, also after a kill). A package that cannot be read whole (not a ZIP, cut
// off, a full disk, too many or too large entries) changes nothing in the target. Entries whose path
// would leave the target (absolute, "..", a drive or a symbolic link) are skipped; the rest is used.
// Entries are copied in pieces, so memory stays small whatever their size. unpack() may run on any
// thread; cancel() may be called from another one.
class PackageUnpacker
{
public:
    static constexpr int MAX_ENTRIES = 4096;
    static constexpr qint64 MAX_UNPACKED_BYTES = 512LL * 1024 * 1024;

    explicit PackageUnpacker(QString targetDir);

    // True when the package was laid over the target; false when the target is unchanged (cancelled,
    // or a package that cannot be used).
    bool unpack(const QString &zipPath);
    // Stops a running unpack() before its switch begins; once the switch has begun it completes.
    void cancel() { m_cancelled = true; }
    // Entry names that were skipped as unsafe.
    const QStringList &skipped() const { return m_skipped; }
    // True when name, relative to the target, stays inside it.
    static bool isSafeEntryName(const QString &name);

private:
    bool stage(const QString &zipPath, const QString &staging);

    QString m_target;
    QStringList m_skipped;
    std::atomic<bool> m_cancelled = false;
};
