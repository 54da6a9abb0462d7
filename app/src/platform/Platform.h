#pragma once

#include "AppDirs.h"
#include "AppLifecycle.h"
#include "Clock.h"
#include "DeviceInfo.h"
#include "SoundPlayer.h"
#include "UrlOpener.h"

#include <QPointer>

#include <memory>

class QNetworkAccessManager;

// What the phone gives the app, gathered in one object: the clock, the two file roots, device facts,
// the app's life cycle, sounds, opening of URLs and the one network access manager. main (or a test)
// builds it first, sets it up from the command line, and hands it to the app's services, which hand
// each class the part it uses. It must outlive everything it was handed to.
class Platform
{
public:
    // Real time, empty directories, default device facts, silent sounds, a recording URL opener and no
    // network manager yet.
    Platform();
    ~Platform();
    Platform(const Platform &) = delete;
    Platform &operator=(const Platform &) = delete;

    Clock &clock() { return *m_clock; }
    AppDirs &dirs() { return m_dirs; }
    DeviceInfo &device() { return m_device; }
    AppLifecycle &lifecycle() { return *m_lifecycle; }
    SoundPlayer &sounds() { return *m_sounds; }
    UrlOpener &urls() { return *m_urls; }
    // The app's one network access manager, which every HTTP client uses: its connections to a host are
    // shared and limited in number. Made on the first call, which must come from the UI thread; it goes
    // with the platform, and with it every reply still open. Should it be deleted earlier, the next call
    // makes a new one.
    QNetworkAccessManager &network();

    // Replace the silent sounds and the recording URL opener; only before the services that use them
    // are built (they keep a reference).
    void setSoundPlayer(std::unique_ptr<SoundPlayer> player) { m_sounds = std::move(player); }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener) { m_urls = std::move(opener); }

private:
    std::unique_ptr<Clock> m_clock;
    AppDirs m_dirs;
    DeviceInfo m_device;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<SoundPlayer> m_sounds;
    std::unique_ptr<UrlOpener> m_urls;
    QPointer<QNetworkAccessManager> m_network;
};
