/*
 * Chooses the next advertising image and its link, stores the advanced rotation and runs the
 * overlay's two fades. The constructor does the choosing and loading, then fadeIn() shows the
 * overlay and after it the cross. Image, cross and back key lead to requestClose(), and the
 * screen's handler is expected to answer with fadeOut() or abandon(). Both set m_closing, which
 * turns later taps and a pending fade-in step into no-ops.
 */
#include "DisplayAd.h"

#include "data/ModelLocator.h"
#include "platform/ClockFade.h"
#include "platform/UrlOpener.h"
#include "util/AdPolicy.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

#include <QUrl>

DisplayAd::DisplayAd(ModelLocator &model, PropertyFileLoader &loader, Clock &clock, UrlOpener &urls,
                     std::function<void()> closeHandler, QObject *parent)
    : Popup(QStringLiteral("component/DisplayAd"), parent, true)
    , m_model(model)
    , m_urls(urls)
    , m_closeHandler(std::move(closeHandler))
    , m_fade(new ClockFade(clock, 0, this))
    , m_crossFade(new ClockFade(clock, 0, this))
{
    setOpacity(0);
    connect(m_fade, &ClockFade::opacityChanged, this, [this] { setOpacity(m_fade->opacity()); });
    connect(m_crossFade, &ClockFade::opacityChanged, this, &DisplayAd::crossOpacityChanged);

    const int count = loader.getValue(QStringLiteral("advertiseCount")).toInt();
    m_currentIndex = AdPolicy::currentIndex(model.lastAdIndex(), count);
    m_link = decodedLink(loader, m_currentIndex);
    // Without a database the image still shows, but neither the rotation nor today's count is
    // stored.
    if (LocalDatabase *database = loader.database()) {
        database->updateAdvertise(AdPolicy::nextIndex(m_currentIndex, count));
        database->updateAdvertiseCount();
    }
    loader.getAdImage(160, m_currentIndex, loader.advertiseImage160);
    loader.getAdImage(240, m_currentIndex, loader.advertiseImage240);
    loader.getAdImage(320, m_currentIndex, loader.advertiseImage320);
    loader.getAdImage(320, m_currentIndex, loader.advertiseImage400);
    loader.initTabletSpecificAssets();
}

double DisplayAd::crossOpacity() const
{
    return m_crossFade->opacity();
}

QString DisplayAd::decodedLink(const PropertyFileLoader &loader, int index)
{
    const QString encoded = loader.getValue(QStringLiteral("advertiseLink[%1]").arg(index));
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

void DisplayAd::fadeIn()
{
    connect(m_fade, &ClockFade::finished, this, [this] {
        // If fadeOut() interrupts the fade-in, this handler is still connected and runs when the
        // fade-out finishes; the check keeps it from starting the cross and setting adVisible.
        if (m_closing)
            return;
        m_crossFade->start(0, 1, CROSS_FADE_IN_MS);
        m_madeVisible = true;
        m_model.setAdVisible(true);
    }, Qt::SingleShotConnection);
    m_fade->start(0, 1, FADE_IN_MS);
}

void DisplayAd::abandon()
{
    m_closing = true;
    // Dropped before the fades are stopped, so that a finished signal can no longer run the
    // function given to fadeOut().
    m_faded = {};
    m_fade->setOpacity(m_fade->opacity());
    m_crossFade->setOpacity(m_crossFade->opacity());
    if (std::exchange(m_madeVisible, false))
        m_model.setAdVisible(false);
}

void DisplayAd::showFully()
{
    m_fade->setOpacity(1);
    m_crossFade->setOpacity(1);
}

void DisplayAd::fadeOut(std::function<void()> done)
{
    if (m_closing)
        return;
    m_closing = true;
    m_faded = std::move(done);
    connect(m_fade, &ClockFade::finished, this, [this] {
        // m_faded is emptied before the call, so another finished signal finds nothing to run.
        if (auto done = std::exchange(m_faded, {}))
            done();
    });
    // Starts at the current opacity: closed at 0.4 during the fade-in, the overlay goes from 0.4
    // to 0 without first jumping to 1.
    m_fade->start(m_fade->opacity(), 0, FADE_OUT_MS);
}

void DisplayAd::onImageClick()
{
    if (m_closing)
        return;
    const QUrl url(m_link);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        m_urls.open(url);
    requestClose();
}

void DisplayAd::onCloseCross()
{
    requestClose();
}

bool DisplayAd::onBackKey()
{
    requestClose();
    // The key counts as handled even while the overlay is already closing.
    return true;
}

void DisplayAd::requestClose()
{
    // This does not set m_closing itself, so the handler can be called again until it starts
    // fadeOut() or abandon().
    if (!m_closing && m_closeHandler)
        m_closeHandler();
}
