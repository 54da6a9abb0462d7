/*
 * Starts with a default behind each service pointer except the network manager, which stays null
 * until set or first requested.
 */
#include "Platform.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>

Platform::Platform()
    : m_clock(std::make_unique<Clock>())
    , m_lifecycle(std::make_unique<AppLifecycle>())
    , m_sounds(std::make_unique<SilentSoundPlayer>())
    , m_urls(std::make_unique<RecordingUrlOpener>())
    , m_keyboard(std::make_unique<InputMethodSoftKeyboard>())
    , m_sharing(std::make_unique<UnsupportedSocialSharing>())
{
}

// Defined here because deleting the manager needs its complete type, which the header only
// forward-declares.
Platform::~Platform() = default;

void Platform::setNetwork(std::unique_ptr<QNetworkAccessManager> network)
{
    Q_ASSERT(!m_network);
    m_network = std::move(network);
}

QNetworkAccessManager &Platform::network()
{
    if (!m_network) {
        // The manager belongs to the thread that creates it; without an application object the
        // check passes.
        Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
        m_network = std::make_unique<QNetworkAccessManager>();
    }
    return *m_network;
}
