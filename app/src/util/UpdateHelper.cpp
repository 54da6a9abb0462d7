/*
 * Brings the stored content up to date from two sources: a newer installation on disk and a
 * package from a server. copyAssetsToLocal() handles the first within the call.
 * checkForNewOnlineAssets() starts a chain of callbacks: onVersion() compares timestamps and
 * starts the download, onPackage() hands the file to a worker thread, and onInstalled() cleans up
 * after it. Failures in that chain, the watchdog and skip() lead to end(), which emits
 * updateDone() once.
 */
#include "UpdateHelper.h"

#include "PackageUnpacker.h"
#include "PropertiesFormat.h"
#include "PropertyFileLoader.h"
#include "TreeCopy.h"
#include "UpdateProgress.h"
#include "platform/ClockTimer.h"
#include "platform/HttpClient.h"
#include "platform/Platform.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <cmath>

namespace {
const QString kTimestamp = QStringLiteral("timestamp");

// The timestamp of the property file at path, read by a loader apart from the shared one; NaN when the
// file or the key is missing, as the loader's number conversion gives it.
double timestampOf(Platform &platform, const QString &path)
{
    PropertyFileLoader loader(platform, false);
    loader.initProperties(path);
    return loader.getNumericValue(kTimestamp);
}

// Packages and partial downloads of earlier runs: "<digits>.zip" and its temporary copies.
void removeOldPackages(const QString &storageDir)
{
    static const QRegularExpression package(QStringLiteral("^\\d+\\.zip(\\..+)?$"));
    const QDir dir(storageDir);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (package.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}
} // namespace

UpdateHelper::UpdateHelper(PropertyFileLoader &loader, UpdateProgress *progress, std::function<void()> showSkipButton,
                           QObject *parent)
    : QObject(parent)
    , m_loader(loader)
    , m_progress(progress)
    , m_showSkipButton(std::move(showSkipButton))
    , m_http(new HttpClient(loader.platform().network(), loader.platform().clock(), this))
    , m_watchdog(new ClockTimer(loader.platform().clock(), this))
{
    m_watchdog->setSingleShot(true);
    m_http->setMaxBodyBytes(MAX_PACKAGE_BYTES);
    connect(m_watchdog, &ClockTimer::timeout, this, &UpdateHelper::onWatchdog);
    connect(m_http, &HttpClient::progress, this, &UpdateHelper::onProgress);
}

// The worker thread uses m_unpacker through a plain pointer, so it must have ended before the
// members are destroyed. updateDone() is not emitted from here.
UpdateHelper::~UpdateHelper()
{
    stopInstalling();
}

void UpdateHelper::copyAssetsToLocal()
{
    m_progress->setLabel(TEXT_START);
    const AppDirs &dirs = m_loader.platform().dirs();
    const QString storageCopy = dirs.resolve(PropertyFileLoader::PROPERTIES_FILENAME, true);
    // Without a stored property file nothing is copied here; onPackage() makes that first copy
    // when a package arrives.
    if (dirs.storageDir().isEmpty() || !QFileInfo::exists(storageCopy))
        return;
    // Written as a negated "greater" so that NaN on either side, from a missing file or key, also
    // means no copy. Installation 200 against stored 100 copies; equal timestamps do not.
    if (!(timestampOf(m_loader.platform(), dirs.resolve(PropertyFileLoader::PROPERTIES_FILENAME, false)) > timestampOf(m_loader.platform(), storageCopy)))
        return;
    m_progress->setLabel(TEXT_COPY_INSTALLATION);
    TreeCopy::copyAssets(dirs.applicationDir(), dirs.storageDir());
}

void UpdateHelper::checkForNewOnlineAssets()
{
    if (m_ended)
        return;
    if (!m_loader.platform().dirs().storageDir().isEmpty())
        removeOldPackages(m_loader.platform().dirs().storageDir());
    m_watchdog->start(WATCHDOG_MS);
    m_progress->setLabel(TEXT_ASKING);
    const QUrl checkUrl(m_loader.getValue(QStringLiteral("checkurl")));
    m_http->get(checkUrl, [this](const QByteArray &body) { onVersion(body); },
                [this](const QString &reason) {
                    qWarning().noquote() << "update: version request failed -" << reason;
                    end();
                });
}

void UpdateHelper::skip()
{
    stopInstalling();
    end();
}

// The first expiry offers the skip button and grants a second period of WATCHDOG_MS; if that runs
// out as well, the update ends.
void UpdateHelper::onWatchdog()
{
    ++m_watchdogExpiries;
    if (m_showSkipButton)
        m_showSkipButton();
    if (m_watchdogExpiries == 1)
        m_watchdog->start(WATCHDOG_MS);
    else
        end();
}

void UpdateHelper::onProgress(qint64 received, qint64 total)
{
    // Data arriving in the second period stops the watchdog, so a slow transfer that does move is
    // not cut off.
    if (m_watchdogExpiries == 1)
        m_watchdog->stop();
    // Without a positive total there is no percentage to show; 512 of 2048 bytes give 25.
    if (total > 0)
        m_progress->setValue(int(std::lround(double(received) / double(total) * 100)));
}

void UpdateHelper::onVersion(const QByteArray &body)
{
    m_watchdog->stop();
    const double version = PropertiesFormat::toNumber(QString::fromUtf8(body));
    const double inUse = m_loader.getNumericValue(kTimestamp);
    // Not greater covers NaN on either side; a version must be a whole number to name its package.
    if (!(version > inUse) || version != std::floor(version) || version > double(1LL << 53)) {
        end();
        return;
    }
    // Whole numbers up to 2^53 are exact in a double, so this cast loses nothing. Formatting the
    // double itself would give 1.7e+12 for 1700000000000.
    const QString digits = QString::number(qint64(version));
    const QString storage = m_loader.platform().dirs().storageDir();
    if (storage.isEmpty() || !QDir().mkpath(storage)) {
        end();
        return;
    }
    // Written as <version>.zip.part and renamed when whole; no sync to disk, the package is read at once
    // and deleted, and what it installs is synced as it is staged.
    m_download = std::make_unique<QFile>(QDir(storage).filePath(digits + QStringLiteral(".zip.part")));
    if (!m_download->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "update: cannot save the package -" << m_download->errorString();
        end();
        return;
    }
    const QUrl packageUrl(m_loader.getValue(QStringLiteral("updateurl")) + digits);
    m_http->getToFile(packageUrl, m_download.get(), [this](const QByteArray &) { onPackage(); },
                      [this](const QString &reason) {
                          qWarning().noquote() << "update: download failed -" << reason;
                          end();
                      });
}

void UpdateHelper::onPackage()
{
    m_download->close();
    const QString part = m_download->fileName();
    // Cuts off ".part", so 17.zip.part becomes 17.zip. A file of that name must go first, as
    // QFile::rename() does not replace one.
    const QString zip = part.chopped(5);
    QFile::remove(zip);
    if (m_download->error() != QFileDevice::NoError || !QFile::rename(part, zip)) {
        qWarning().noquote() << "update: cannot save the package -" << m_download->errorString();
        end();
        return;
    }
    // From here on end() has no download to delete; the worker removes the renamed package. On the
    // failure path above m_download is still set, so end() deletes the partial file.
    m_download.reset();
    const AppDirs &dirs = m_loader.platform().dirs();
    const bool copyFirst = !QFileInfo::exists(dirs.resolve(PropertyFileLoader::PROPERTIES_FILENAME, true));
    if (copyFirst)
        m_progress->setLabel(TEXT_COPY_BEFORE_PACKAGE);
    m_unpacker = std::make_unique<PackageUnpacker>(dirs.storageDir());
    PackageUnpacker *unpacker = m_unpacker.get();
    // The thread gets copies of the paths and the unpacker's pointer, so it touches no member of
    // the helper. If the copy needed first fails, unpacking is left out, and the package is
    // deleted all the same.
    m_installer = QThread::create([unpacker, copyFirst, app = dirs.applicationDir(), storage = dirs.storageDir(), zip] {
        if (!copyFirst || TreeCopy::copyAssets(app, storage))
            unpacker->unpack(zip);
        QFile::remove(zip); // a large file takes a while to free
    });
    connect(m_installer, &QThread::finished, this, &UpdateHelper::onInstalled);
    m_installer->start();
}

void UpdateHelper::onInstalled()
{
    stopInstalling();
    end();
}

// cancel() comes before wait() so that unpacking can stop early, and the unpacker is read and
// freed after the thread has ended. The caller blocks meanwhile; a running TreeCopy::copyAssets()
// is waited for to its end, as cancel() reaches the unpacker alone. A later call finds m_installer
// null and returns.
void UpdateHelper::stopInstalling()
{
    if (!m_installer)
        return;
    m_unpacker->cancel();
    m_installer->wait();
    delete m_installer;
    m_installer = nullptr;
    for (const QString &name : m_unpacker->skipped())
        qWarning().noquote() << "update: skipped unsafe package entry" << name;
    m_unpacker.reset();
}

void UpdateHelper::end()
{
    if (m_ended)
        return;
    // Set before abort() and the signal, so a call that comes back into end() from either returns
    // at once.
    m_ended = true;
    m_watchdog->stop();
    m_http->abort();
    if (m_download) {
        // Removed after abort(), so that the transfer is stopped before its file object is freed.
        m_download->remove();
        m_download.reset();
    }
    emit updateDone();
}
