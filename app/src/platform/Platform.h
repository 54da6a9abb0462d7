#pragma once

#include "AppDirs.h"
#include "AppLifecycle.h"
#include "Clock.h"
#include "DeviceInfo.h"
#include "SocialSharingExtension.h"
#include "SoftKeyboard.h"
#include "SoundPlayer.h"
#include "UrlOpener.h"

#include <memory>

class QNetworkAccessManager;

// What the phone gives the app, gathered in one object: the clock, the two file roots, device facts,
// the app's life cycle, sounds, opening of URLs, the soft keyboard, the social-sharing extension and the
// one network access manager. main (or a test)
// builds it first, sets it up from the command line, and hands it to the app's services, which hand
// each class the part it uses. It must outlive everything it was handed to.
class Platform
{
public:
    // Real time, empty directories, default device facts, silent sounds, a recording URL opener, the
    // soft keyboard of Qt's input method (which never opens on a desktop without one that draws a
    // keyboard), no social sharing (unsupported) and no network manager yet.
    Platform();
    ~Platform();
    Platform(const Platform &) = delete;
    Platform &operator=(const Platform &) = delete;

    Clock &clock() { return *m_clock; }
    AppDirs &dirs() { return m_dirs; }
    DeviceInfo &device() { return m_device; }
    AppLifecycle &lifecycle() { return *m_lifecycle; }
    SoundPlayer &sounds()
    {
        m_soundsHandedOut = true;
        return *m_sounds;
    }
    UrlOpener &urls()
    {
        m_urlsHandedOut = true;
        return *m_urls;
    }
    SoftKeyboard &keyboard()
    {
        m_keyboardHandedOut = true;
        return *m_keyboard;
    }
    // The device's social-sharing extension; the share bars check isSupported() before using it.
    SocialSharingExtension &sharing()
    {
        m_sharingHandedOut = true;
        return *m_sharing;
    }
    // The app's one network access manager, which every HTTP client uses: its connections to a host are
    // shared and limited in number. Made on the first call, which must come from the UI thread; it goes
    // with the platform, and with it every reply still open.
    QNetworkAccessManager &network();

    // Replaces the network manager that network() would make (an OfflineNetwork); only before
    // network() has made or handed one out.
    void setNetwork(std::unique_ptr<QNetworkAccessManager> network);

    // Replace the silent sounds and the recording URL opener; only before sounds() or urls() has handed
    // them out (their users, the rating prompt among them, keep a reference for their whole life).
    void setSoundPlayer(std::unique_ptr<SoundPlayer> player)
    {
        Q_ASSERT(!m_soundsHandedOut);
        m_sounds = std::move(player);
    }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener)
    {
        Q_ASSERT(!m_urlsHandedOut);
        m_urls = std::move(opener);
    }
    // Replaces the input method's keyboard (with a test's ScriptedSoftKeyboard); only before keyboard()
    // has handed it out.
    void setSoftKeyboard(std::unique_ptr<SoftKeyboard> keyboard)
    {
        Q_ASSERT(!m_keyboardHandedOut);
        m_keyboard = std::move(keyboard);
    }
    // Replaces the unsupported sharing (the desktop's DesktopSocialSharing, a test's
    // RecordingSocialSharing); only before sharing() has handed it out.
    void setSocialSharing(std::unique_ptr<SocialSharingExtension> sharing)
    {
        Q_ASSERT(!m_sharingHandedOut);
        m_sharing = std::move(sharing);
    }

private:
    std::unique_ptr<Clock> m_clock;
    AppDirs m_dirs;
    DeviceInfo m_device;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<SoundPlayer> m_sounds;
    std::unique_ptr<UrlOpener> m_urls;
    std::unique_ptr<SoftKeyboard> m_keyboard;
    std::unique_ptr<SocialSharingExtension> m_sharing;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_soundsHandedOut = false;
    bool m_urlsHandedOut = false;
    bool m_keyboardHandedOut = false;
    bool m_sharingHandedOut = false;
};
