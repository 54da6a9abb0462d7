#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ClockTimer;
class HttpClient;
class Progressbar;

// The content update step of a run: a newer installation is copied into the storage tree, then the
// back end is asked for a newer content version, whose package is downloaded and laid over the storage
// tree. The step ends by itself (no newer version, a failure, a finished package, no sign of the server
// for 10 s) or by skip(); updateDone() is emitted exactly once, when it ends. No failure is shown.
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
    UpdateHelper(Progressbar *progress, std::function<void()> showSkipButton, QObject *parent = nullptr);
    ~UpdateHelper() override;

    // Copies the application tree into the storage tree when the installation's timestamp is greater
    // than the storage copy's; runs to its end.
    void copyAssetsToLocal();
    // Asks the version at checkurl and downloads a newer package from updateurl; ends asynchronously.
    void checkForNewOnlineAssets();
    // Ends the step now; a running request is cancelled.
    void skip();
    bool hasEnded() const { return m_ended; }

signals:
    // The step has ended, for whatever reason.
    void updateDone();

private:
    void onWatchdog();
    void onProgress(qint64 received, qint64 total);
    void onVersion(const QByteArray &body);
    void onPackage(qint64 version, const QByteArray &body);
    void end();

    Progressbar *m_progress;
    std::function<void()> m_showSkipButton;
    HttpClient *m_http;
    ClockTimer *m_watchdog;
    int m_watchdogExpiries = 0;
    bool m_ended = false;
};
