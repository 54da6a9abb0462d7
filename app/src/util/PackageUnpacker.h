#pragma once

#include <QString>
#include <QStringList>

// Lays a content package (a ZIP archive) over a content tree.
//
// The archive is unpacked whole into a staging folder inside the target first; only when every entry
// has been read and written there are the files moved into place, one rename each, with
// assets/properties.props last. A package that cannot be read whole (not a ZIP, cut off, a full disk,
// too many or too large entries) changes nothing in the target. Entries whose path would leave the
// target (absolute, "..", a drive or a symbolic link) are skipped; the rest of the package is used.
class PackageUnpacker
{
public:
    static constexpr int MAX_ENTRIES = 4096;
    static constexpr qint64 MAX_UNPACKED_BYTES = 512LL * 1024 * 1024;
    static inline const QString STAGING_FOLDER = QStringLiteral(".update-staging");

    explicit PackageUnpacker(QString targetDir);

    // True when the package was laid over the target; false when the target is unchanged (or, after a
    // failed move of a single file, holds the new files moved before it).
    bool unpack(const QString &zipPath);
    // Entry names that were skipped as unsafe.
    const QStringList &skipped() const { return m_skipped; }
    // True when name, relative to the target, stays inside it.
    static bool isSafeEntryName(const QString &name);

private:
    bool stage(const QString &zipPath, const QString &staging);
    bool moveIntoPlace(const QString &staging);

    QString m_target;
    QStringList m_skipped;
    QStringList m_staged; // relative file paths, in archive order
};
