#include "Platform.h"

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

void Platform::reset()
{
    Platform &p = instance();
    p.m_clock = std::make_unique<Clock>();
    p.m_dirs = AppDirs();
    p.m_device = DeviceInfo();
    p.m_lifecycle = std::make_unique<AppLifecycle>();
    p.m_sounds = std::make_unique<SilentSoundPlayer>();
    p.m_urls = std::make_unique<RecordingUrlOpener>();
}
