#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ClockTimer;
class HttpClient;
class PackageUnpacker;
class PropertyFileLoader;
class UpdateProgress;
class QFile;
class QThread;

// The content update step of a run: a newer installation is copied into the storage tree, then the
// back end is asked for a newer content version, whose package is downloaded and laid over the storage
// tree. The step ends by itself (no newer version, a failure, a finished package, no sign of the server
// for 10 s) or by skip(); updateDone() is emitted exactly once, when it ends. No failure is shown.
//
// The package is streamed to <version>.zip in the storage directory, unpacked on a worker thread and
// deleted once it has been laid over the tree (or found unusable); packages left by earlier runs are
// deleted when the step asks for a version.
class UpdateHelper : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 WATCHDOG_MS = 5000;
    static constexpr qint64 MAX_PACKAGE_BYTES = 256LL * 1024 * 1024;
    static inline const QString TEXT_START = QStringLiteral("initialisieren...");
    static inline const QString TEXT_COPY_INSTALLATION = QStringLiteral("kopiere lokale Dateien #1");
    static inline const QString TEXT_ASKING = QStringLiteral("prüfen ob ein Update bereit liegt...");
    static inline const QString TEXT_COPY_BEFORE_PACKAGE = QStringLiteral("kopiere lokale Dateien #2");

    // progress shows the texts and the transfer's share; showSkipButton is called when the wait is long.
    // loader gives the addresses and the timestamp in use; it must outlive the helper.
    UpdateHelper(PropertyFileLoader &loader, UpdateProgress *progress, std::function<void()> showSkipButton,
                 QObject *parent = nullptr);
    // Waits for an unpack under way to stop (it is cancelled unless its switch has begun).
    ~UpdateHelper() override;

    // Copies the application tree into the storage tree when the installation's timestamp is greater
    // than the storage copy's; runs to its end.
    void copyAssetsToLocal();
    // Asks the version at checkurl and downloads a newer package from updateurl; ends asynchronously.
    void checkForNewOnlineAssets();
    // Ends the step now; a running request is cancelled, and so is an unpack whose switch has not begun.
    void skip();
    bool hasEnded() const { return m_ended; }

signals:
    // The step has ended, for whatever reason.
    void updateDone();

private:
    void onWatchdog();
    void onProgress(qint64 received, qint64 total);
    void onVersion(const QByteArray &body);
    void onPackage();
    void onInstalled();
    void stopInstalling();
    void end();

    PropertyFileLoader &m_loader;
    UpdateProgress *m_progress;
    std::function<void()> m_showSkipButton;
    HttpClient *m_http;
    ClockTimer *m_watchdog;
    std::unique_ptr<QFile> m_download; // the package while it arrives
    std::unique_ptr<PackageUnpacker> m_unpacker;
    QThread *m_installer = nullptr; // owned; runs the copy and the unpack, then deletes the package
    int m_watchdogExpiries = 0;
    bool m_ended = false;
};
