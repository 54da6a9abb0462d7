#include "Platform.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>

namespace {
Platform *s_current = nullptr;
}

Platform::Platform()
    : m_clock(std::make_unique<Clock>())
    , m_lifecycle(std::make_unique<AppLifecycle>())
    , m_sounds(std::make_unique<SilentSoundPlayer>())
    , m_urls(std::make_unique<RecordingUrlOpener>())
{
    s_current = this;
}

Platform::~Platform()
{
    delete m_network.data();
    if (s_current == this)
        s_current = nullptr;
}

Platform &Platform::current()
{
    Q_ASSERT(s_current);
    return *s_current;
}

QNetworkAccessManager &Platform::network()
{
    if (!m_network) {
        Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
        m_network = new QNetworkAccessManager;
    }
    return *m_network;
}
