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

// What the phone gives the app, gathered in one place: the clock, the two file roots, device facts,
// the app's life cycle, sounds and opening of URLs. Built once at start (or by a test), before the
// game model and the property loader, which read it.
class Platform
{
public:
    static Clock &clock() { return *instance().m_clock; }
    static AppDirs &dirs() { return instance().m_dirs; }
    static DeviceInfo &device() { return instance().m_device; }
    static AppLifecycle &lifecycle() { return *instance().m_lifecycle; }
    static SoundPlayer &sounds() { return *instance().m_sounds; }
    static UrlOpener &urls() { return *instance().m_urls; }
    // The app's one network access manager, which every HTTP client uses: its connections to a host are
    // shared and limited in number. Made on the first call, which must come from the UI thread; it
    // belongs to the application object (or, without one, lives until reset()).
    static QNetworkAccessManager &network();

    static void setSoundPlayer(std::unique_ptr<SoundPlayer> player) { instance().m_sounds = std::move(player); }
    static void setUrlOpener(std::unique_ptr<UrlOpener> opener) { instance().m_urls = std::move(opener); }

    // Starts over with real time, empty directories, default device facts, silent sounds, a recording
    // URL opener and no network manager yet (the old one goes, and with it every reply still open). For
    // tests; the app itself builds the platform once.
    static void reset();

private:
    Platform();
    static Platform &instance();

    std::unique_ptr<Clock> m_clock;
    AppDirs m_dirs;
    DeviceInfo m_device;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<SoundPlayer> m_sounds;
    std::unique_ptr<UrlOpener> m_urls;
    QPointer<QNetworkAccessManager> m_network;
};
