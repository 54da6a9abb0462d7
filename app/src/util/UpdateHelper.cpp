#include "UpdateHelper.h"

#include "PackageUnpacker.h"
#include "PropertiesFormat.h"
#include "PropertyFileLoader.h"
#include "TreeCopy.h"
#include "component/Progressbar.h"
#include "platform/ClockTimer.h"
#include "platform/HttpClient.h"
#include "platform/Platform.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <cmath>

namespace {
const QString kTimestamp = QStringLiteral("timestamp");

// The timestamp of the property file at path, read apart from the shared loader; 0 when unreadable.
qint64 timestampOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return PropertiesFormat::parse(file.readAll()).entries.value(kTimestamp).toLongLong();
}
} // namespace

UpdateHelper::UpdateHelper(Progressbar *progress, std::function<void()> showSkipButton, QObject *parent)
    : QObject(parent)
    , m_progress(progress)
    , m_showSkipButton(std::move(showSkipButton))
    , m_http(new HttpClient(this))
    , m_watchdog(new ClockTimer(this))
{
    m_watchdog->setSingleShot(true);
    m_http->setMaxBodyBytes(MAX_PACKAGE_BYTES);
    connect(m_watchdog, &ClockTimer::timeout, this, &UpdateHelper::onWatchdog);
    connect(m_http, &HttpClient::progress, this, &UpdateHelper::onProgress);
}

UpdateHelper::~UpdateHelper() = default;

void UpdateHelper::copyAssetsToLocal()
{
    m_progress->setLabel(TEXT_START);
    const AppDirs &dirs = Platform::dirs();
    const QString storageCopy = dirs.resolve(PropertyFileLoader::PROPERTIES_FILENAME, true);
    if (dirs.storageDir().isEmpty() || !QFileInfo::exists(storageCopy))
        return;
    if (timestampOf(dirs.resolve(PropertyFileLoader::PROPERTIES_FILENAME, false)) <= timestampOf(storageCopy))
        return;
    m_progress->setLabel(TEXT_COPY_INSTALLATION);
    TreeCopy::copyTree(dirs.applicationDir(), dirs.storageDir());
}

void UpdateHelper::checkForNewOnlineAssets()
{
    if (m_ended)
        return;
    m_watchdog->start(WATCHDOG_MS);
    m_progress->setLabel(TEXT_ASKING);
    const QUrl checkUrl(PropertyFileLoader::getInstance()->getValue(QStringLiteral("checkurl")));
    m_http->get(checkUrl, [this](const QByteArray &body) { onVersion(body); },
                [this](const QString &reason) {
                    qWarning().noquote() << "update: version request failed -" << reason;
                    end();
                });
}

void UpdateHelper::skip()
{
    end();
}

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
    if (m_watchdogExpiries == 1)
        m_watchdog->stop();
    if (total > 0)
        m_progress->setValue(int(std::lround(double(received) / double(total) * 100)));
}

void UpdateHelper::onVersion(const QByteArray &body)
{
    m_watchdog->stop();
    bool isNumber = false;
    const qint64 version = body.trimmed().toLongLong(&isNumber);
    const qint64 inUse = PropertyFileLoader::getInstance()->getValue(kTimestamp).toLongLong();
    if (!isNumber || version <= inUse) {
        end();
        return;
    }
    const QUrl packageUrl(PropertyFileLoader::getInstance()->getValue(QStringLiteral("updateurl")) + QString::number(version));
    m_http->get(packageUrl, [this, version](const QByteArray &package) { onPackage(version, package); },
                [this](const QString &reason) {
                    qWarning().noquote() << "update: download failed -" << reason;
                    end();
                });
}

void UpdateHelper::onPackage(qint64 version, const QByteArray &body)
{
    const AppDirs &dirs = Platform::dirs();
    if (!QFileInfo::exists(dirs.resolve(PropertyFileLoader::PROPERTIES_FILENAME, true))) {
        m_progress->setLabel(TEXT_COPY_BEFORE_PACKAGE);
        if (!TreeCopy::copyTree(dirs.applicationDir(), dirs.storageDir())) {
            end();
            return;
        }
    }
    QSaveFile zip(dirs.resolve(QString::number(version) + QStringLiteral(".zip"), true));
    if (!zip.open(QIODevice::WriteOnly) || zip.write(body) != body.size() || !zip.commit()) {
        qWarning().noquote() << "update: cannot save the package -" << zip.errorString();
        end();
        return;
    }
    PackageUnpacker unpacker(dirs.storageDir());
    unpacker.unpack(zip.fileName());
    for (const QString &name : unpacker.skipped())
        qWarning().noquote() << "update: skipped unsafe package entry" << name;
    end();
}

void UpdateHelper::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_watchdog->stop();
    m_http->abort();
    emit updateDone();
}
