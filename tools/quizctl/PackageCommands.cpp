/*
 * Writes and verifies content packages, the ZIP archives a device unpacks over its quiz. The
 * writing side runs the props check, picks a timestamp above the quiz's own, gathers the files
 * below assets/ and puts the archive together under a temporary name, so the wanted output path
 * changes only once a whole package exists. The verifying side reads the archive's directory for
 * names and sizes, then lets the app's own unpacker lay it into a scratch folder and lists what
 * arrived there. Failed checks end in exit code 1, while input that can't be worked with leaves as
 * a UsageError for main() to turn into 2.
 */
#include "PackageCommands.h"

#include "CatalogueCommands.h"
#include "PropsCheck.h"
#include "util/PackageUnpacker.h"
#include "util/PropertiesFormat.h"
#include "util/PropertyFileLoader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <cmath>
#include <cstdio>

namespace PackageCommands {

namespace {

using CatalogueCommands::UsageError;

// 24 × 60 × 60 × 1000 milliseconds, the step build() adds when no timestamp was given.
constexpr qint64 kOneDayMs = 86'400'000;
// The trailing slash matters: a sibling such as "assets2/a.png" must not pass as lying inside
// assets/.
const QString kAssets = QStringLiteral("assets/");

// Writes by byte count after converting to UTF-8, so the text reaches stdout whatever the locale's
// encoding is.
void out(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Goes to stderr, which keeps refusals and the database warning of build() out of its regular
// output.
void err(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// The property file with its timestamp line (or a new last line) set to timestamp; the other lines are
// kept byte for byte.
QByteArray withTimestamp(const QByteArray &bytes, int line, qint64 timestamp)
{
    // Built without a line end, as each branch below adds the one its place needs.
    const QByteArray entry = "timestamp=" + QByteArray::number(timestamp);
    // A final newline yields an empty last element here, and the join below turns it back into
    // that newline.
    QList<QByteArray> lines = bytes.split('\n');
    // Line numbers count from 1, and 0 stands for a file without a timestamp line. The entry is
    // then appended, after a newline if the last line lacks one: "a=1" becomes "a=1", then
    // "timestamp=6".
    if (line < 1 || line > lines.size()) {
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            return bytes + '\n' + entry + '\n';
        return bytes + entry + '\n';
    }
    QByteArray &target = lines[line - 1];
    // Splitting at '\n' leaves the '\r' of a Windows line end on the line, so it has to be put
    // back by hand.
    target = entry + (target.endsWith('\r') ? "\r" : "");
    return lines.join('\n');
}

// One file to pack: name is its path inside the archive, with forward slashes and starting at
// assets/, and file is its absolute path on disk.
struct Entry {
    QString name;
    QString file;
};

// Collects the files to pack, sorted by name, and puts the names it passes over into left for
// build() to print.
QList<Entry> packageEntries(const QString &quizDir, bool withDatabase, QStringList &left)
{
    const QDir root(QFileInfo(quizDir).absoluteFilePath());
    QList<Entry> entries;
    // Hidden and system files are asked for so that dot files and broken links turn up too, the
    // links then being listed in left. Folders reached through a link are not entered, since the
    // iterator isn't told to follow links.
    QDirIterator it(root.filePath(QStringLiteral("assets")), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = root.relativeFilePath(file);
        // The unpacker's own name rule is applied here, so that no entry goes in that a device
        // would skip.
        if (it.fileInfo().isSymLink() || !PackageUnpacker::isSafeEntryName(name) || (name == DATABASE_ENTRY && !withDatabase)) {
            left << name;
            continue;
        }
        entries.append({name, file});
    }
    // The order in which a file system lists its files varies; sorting gives the same tree the
    // same entry order.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    left.sort();
    return entries;
}

// Returns false at the first failure and leaves a partial file behind, which the caller has to
// delete. It writes straight to path, so it must not be handed the final output name.
bool writePackage(const QString &path, const QList<Entry> &entries, const QByteArray &properties)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &entry : entries) {
        QByteArray bytes;
        // The property file comes from memory with its new timestamp, as the copy on disk still
        // holds the old one.
        if (entry.name == PropertyFileLoader::PROPERTIES_FILENAME) {
            bytes = properties;
        } else {
            QFile file(entry.file);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            bytes = file.readAll();
        }
        QuaZipFile member(&zip);
        // QuaZipNewInfo takes the modification time from the file on disk, for the property file
        // as well. A short write counts as a failure.
        if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name, entry.file)) || member.write(bytes) != bytes.size())
            return false;
        // An archive being written takes one open member at a time, and closing can itself fail,
        // so the error is read after close().
        member.close();
        if (member.getZipError() != UNZ_OK)
            return false;
    }
    // Closing writes the archive's central directory, without which it can't be opened; success is
    // known only afterwards.
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

} // namespace

// The checks run from cheap to costly and all precede the first write.
int build(const BuildOptions &options)
{
    const PropsCheck::Report report = PropsCheck::check(options.quizDir);
    if (!report.ok()) {
        err(PropsCheck::toText(report));
        err(QStringLiteral("quizctl: %1 fails the props check; no package written\n").arg(options.quizDir));
        return 1;
    }
    const double own = PropertiesFormat::toNumber(report.parsed.entries.value(QStringLiteral("timestamp")));
    if (!std::isfinite(own))
        throw UsageError("the quiz's timestamp is no number");
    // With an own timestamp of 1700000000000 and no option given, the package gets 1700086400000.
    const qint64 timestamp = options.timestamp.value_or(qint64(own) + kOneDayMs);
    // An equal timestamp is refused as well, since it has to be strictly greater.
    if (double(timestamp) <= own) {
        err(QStringLiteral("quizctl: timestamp %1 is not above the quiz's own %2: devices would not take the package\n")
                .arg(timestamp)
                .arg(qint64(own)));
        return 1;
    }
    QFile propertyFile(report.file);
    if (!propertyFile.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("cannot read %1").arg(report.file).toStdString());
    // The line number comes from the parse inside the props check and fits as long as the file
    // hasn't changed since. For a key set twice it is the line that wins, so the new value takes
    // effect.
    const QByteArray properties = withTimestamp(propertyFile.readAll(), report.parsed.lines.value(QStringLiteral("timestamp")), timestamp);

    QStringList left;
    const QList<Entry> entries = packageEntries(options.quizDir, options.withDatabase, left);
    if (entries.size() > PackageUnpacker::MAX_ENTRIES)
        throw UsageError(QStringLiteral("%1 files, more than a device unpacks (%2)").arg(entries.size()).arg(PackageUnpacker::MAX_ENTRIES).toStdString());
    // The temporary file sits beside the output, which keeps the rename within one folder.
    const QString partial = options.output + QStringLiteral(".part");
    QFile::remove(partial);
    // The order counts: an existing output is removed only after the new package is complete, and
    // it has to go first because QFile::rename doesn't overwrite.
    if (!writePackage(partial, entries, properties) || (QFile::exists(options.output) && !QFile::remove(options.output))
        || !QFile::rename(partial, options.output)) {
        QFile::remove(partial);
        throw UsageError(QStringLiteral("cannot write %1").arg(options.output).toStdString());
    }
    for (const QString &name : std::as_const(left))
        out(QStringLiteral("left out: %1\n").arg(name));
    if (options.withDatabase)
        err(QStringLiteral("WARNING: the package carries %1: it replaces every player's settings, player id and local scores\n")
                .arg(DATABASE_ENTRY));
    out(QStringLiteral("%1: %2 files, timestamp %3 (the quiz's own: %4)\n").arg(options.output).arg(entries.size()).arg(timestamp).arg(qint64(own)));
    return 0;
}

// Problems are gathered instead of ending the check at the first, so one run reports them
// together; only an unreadable archive throws.
int check(const QString &zipPath, bool json)
{
    QStringList errors;
    QStringList warnings;
    QJsonArray installed;

    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        throw UsageError(QStringLiteral("%1 is not a readable ZIP archive").arg(zipPath).toStdString());
    if (zip.getEntriesCount() > PackageUnpacker::MAX_ENTRIES)
        errors << QStringLiteral("%1 entries, more than a device unpacks (%2)").arg(zip.getEntriesCount()).arg(PackageUnpacker::MAX_ENTRIES);
    qint64 unpackedBytes = 0;
    bool carriesProperties = false;
    // An empty archive skips the loop and is then reported for its lack of a property file.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            errors << QStringLiteral("an entry cannot be read");
            break;
        }
        if (!PackageUnpacker::isSafeEntryName(info.name) || info.isSymbolicLink()) {
            errors << QStringLiteral("unsafe entry '%1': a device skips it").arg(info.name);
            // A skipped entry adds nothing to the byte total and can't count as the property file.
            continue;
        }
        // Names ending in a slash are folders, which have no content to count.
        if (info.name.endsWith(QLatin1Char('/')))
            continue;
        // This is the size the archive's directory declares; nothing has been unpacked yet.
        unpackedBytes += qint64(info.uncompressedSize);
        if (!info.name.startsWith(kAssets))
            warnings << QStringLiteral("'%1' lies outside assets/: the app never reads it").arg(info.name);
        if (info.name == DATABASE_ENTRY)
            warnings << QStringLiteral("THE PACKAGE CARRIES %1: it replaces every player's settings, player id and local scores").arg(DATABASE_ENTRY);
        carriesProperties = carriesProperties || info.name == PropertyFileLoader::PROPERTIES_FILENAME;
    }
    zip.close();
    if (unpackedBytes > PackageUnpacker::MAX_UNPACKED_BYTES)
        errors << QStringLiteral("unpacks to %1 bytes, more than a device takes (%2)").arg(unpackedBytes).arg(PackageUnpacker::MAX_UNPACKED_BYTES);
    if (!carriesProperties)
        errors << QStringLiteral("no %1: devices would download the package again at every start").arg(PropertyFileLoader::PROPERTIES_FILENAME);

    // What a device ends up with: the app's unpacker laying the package over an empty tree.
    QTemporaryDir scratch;
    PackageUnpacker unpacker(scratch.path());
    // The validity test comes first, so the unpacker never runs without a scratch folder.
    // QTemporaryDir deletes the folder when the function ends.
    if (!scratch.isValid() || !unpacker.unpack(zipPath)) {
        errors << QStringLiteral("the app's unpacker refuses the package (damaged or over its limits)");
    } else {
        const QDir root(scratch.path());
        QStringList files;
        QDirIterator it(scratch.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
        files.sort();
        for (const QString &name : std::as_const(files))
            installed.append(QJsonObject{{"path", name}, {"bytes", QFileInfo(root.filePath(name)).size()}});
        QFile properties(root.filePath(PropertyFileLoader::PROPERTIES_FILENAME));
        if (properties.open(QIODevice::ReadOnly)) {
            // Read from the unpacked copy, so the value judged is the one a device would find.
            const double timestamp = PropertiesFormat::toNumber(PropertiesFormat::parse(properties.readAll()).entries.value(QStringLiteral("timestamp")));
            if (!std::isfinite(timestamp))
                errors << QStringLiteral("the package's property file has no timestamp that is a number");
        }
    }

    if (json) {
        const QJsonObject report{{"package", zipPath},
                                 {"ok", errors.isEmpty()},
                                 {"errors", QJsonArray::fromStringList(errors)},
                                 {"warnings", QJsonArray::fromStringList(warnings)},
                                 {"installs", installed}};
        out(QString::fromUtf8(QJsonDocument(report).toJson()));
    } else {
        for (const QString &error : std::as_const(errors))
            out(QStringLiteral("%1: error: %2\n").arg(zipPath, error));
        for (const QString &warning : std::as_const(warnings))
            out(QStringLiteral("%1: warning: %2\n").arg(zipPath, warning));
        for (const QJsonValue &file : std::as_const(installed))
            out(QStringLiteral("installs %1 (%2 bytes)\n").arg(file[QStringLiteral("path")].toString()).arg(file[QStringLiteral("bytes")].toInteger()));
        out(QStringLiteral("%1 errors, %2 warnings\n").arg(errors.size()).arg(warnings.size()));
    }
    // Warnings alone leave the exit code at 0, in step with "ok" in the JSON.
    return errors.isEmpty() ? 0 : 1;
}

} // namespace PackageCommands
