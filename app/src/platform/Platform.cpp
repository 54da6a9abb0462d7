#include "Platform.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>

Platform::Platform()
    : m_clock(std::make_unique<Clock>())
    , m_lifecycle(std::make_unique<AppLifecycle>())
    , m_sounds(std::make_unique<SilentSoundPlayer>())
    , m_urls(std::make_unique<RecordingUrlOpener>())
{
}

Platform &Platform::instance()
{
    static Platform platform;
    return platform;
}

QNetworkAccessManager &Platform::network()
{
    Platform &p = instance();
    if (!p.m_network) {
        QCoreApplication *app = QCoreApplication::instance();
        Q_ASSERT(!app || QThread::currentThread() == app->thread());
        p.m_network = new QNetworkAccessManager(app);
    }
    return *p.m_network;
}

void Platform::reset()
{
    Platform &p = instance();
    delete p.m_network.data();
    p.m_clock = std::make_unique<Clock>();
    p.m_dirs = AppDirs();
    p.m_device = DeviceInfo();
    p.m_lifecycle = std::make_unique<AppLifecycle>();
    p.m_sounds = std::make_unique<SilentSoundPlayer>();
    p.m_urls = std::make_unique<RecordingUrlOpener>();
}
