/*
 * Reports share outcomes through ShareRequest objects, on the desktop by opening addresses and for
 * tests by recording. The desktop class builds a URL with withQuery(); open() hands it to the URL
 * opener and reports on the clock's next frame. The recording class opens nothing: record() stores
 * the arguments with a pending request that waits until one of its report methods is called. In
 * both, the extension is the request's parent.
 */
#include "SocialSharingExtension.h"

#include "Clock.h"
#include "UrlOpener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

// Like the other report methods, emits first and deletes through the event loop, so the request
// still exists while directly connected slots run.
void ShareRequest::reportCancelled()
{
    emit cancelled();
    deleteLater();
}

void ShareRequest::reportFailed(const QString &message)
{
    emit failed(message);
    deleteLater();
}

void ShareRequest::reportFinished(const QString &answer)
{
    emit finished(answer);
    deleteLater();
}

void ShareRequest::reportCompleted()
{
    emit completed();
    deleteLater();
}

DesktopSocialSharing::DesktopSocialSharing(UrlOpener &urls, Clock &clock, const QString &facebookShareUrl,
                                           const QString &twitterShareUrl, QObject *parent)
    : SocialSharingExtension(parent)
    , m_urls(urls)
    , m_clock(clock)
    , m_facebookShareUrl(facebookShareUrl.isEmpty() ? FACEBOOK_SHARE_URL : facebookShareUrl)
    , m_twitterShareUrl(twitterShareUrl.isEmpty() ? TWITTER_SHARE_URL : twitterShareUrl)
{
}

QUrl DesktopSocialSharing::withQuery(const QString &base, const QList<std::pair<QString, QString>> &items)
{
    QByteArray encoded = base.toUtf8();
    // A base that already has a query is extended: share?a=1 with text = "x y" gives
    // share?a=1&text=x%20y.
    char separator = encoded.contains('?') ? '&' : '?';
    for (const auto &[key, value] : items) {
        encoded += separator + QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        separator = '&';
    }
    // The items are already percent-encoded, so fromEncoded() takes them without encoding them a
    // second time.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

ShareRequest *DesktopSocialSharing::showFacebookShareDialog(const QString &, const QString &text, const QString &link,
                                                            const QString &)
{
    return open(withQuery(m_facebookShareUrl, {{QStringLiteral("u"), link}, {QStringLiteral("quote"), text}}), false);
}

ShareRequest *DesktopSocialSharing::showTweetSheetWithImage(const QString &text, const QImage &)
{
    return open(withQuery(m_twitterShareUrl, {{QStringLiteral("text"), text}}), false);
}

ShareRequest *DesktopSocialSharing::shareGenericMessageWithImage(const QString &subject, const QString &text, bool,
                                                                 const QImage &, int, int, const QString &)
{
    // The text goes on the clipboard before the composer is opened, so it can be pasted even when
    // no mail program answers.
    if (QGuiApplication::clipboard())
        QGuiApplication::clipboard()->setText(text);
    return open(withQuery(QStringLiteral("mailto:"), {{QStringLiteral("subject"), subject}, {QStringLiteral("body"), text}}), true);
}

ShareRequest *DesktopSocialSharing::open(const QUrl &url, bool generic)
{
    auto *request = new ShareRequest(this);
    const bool opened = m_urls.open(url);
    QPointer<ShareRequest> pending(request);
    // The URL has been tried already, but the outcome waits for a frame: the caller gets the
    // request only on return and must connect to it first.
    m_clock.nextFrame(this, [pending, opened, generic, url] {
        if (!pending)
            return;
        // The generic share reports completed even when opened is false; the other two choose
        // between finished and failed.
        if (generic)
            pending->reportCompleted();
        else if (opened)
            pending->reportFinished(QStringLiteral("{\"opened\":\"%1\"}").arg(QString::fromUtf8(url.toEncoded())));
        else
            pending->reportFailed(QStringLiteral("no program opened ") + QString::fromUtf8(url.toEncoded()));
    });
    return request;
}

void RecordingSocialSharing::initFacebook(const QString &appId, const QString &secondArgument)
{
    m_calls.append(QStringLiteral("initFacebook ") + appId + (secondArgument.isEmpty() ? QString() : QLatin1Char(' ') + secondArgument));
}

ShareRequest *RecordingSocialSharing::showFacebookShareDialog(const QString &name, const QString &text, const QString &link,
                                                              const QString &pictureUrl)
{
    return record({QStringLiteral("facebook"), {name, text, link, pictureUrl}, QImage(), 0, 0, false, nullptr});
}

ShareRequest *RecordingSocialSharing::showTweetSheetWithImage(const QString &text, const QImage &image)
{
    return record({QStringLiteral("tweet"), {text}, image, 0, 0, false, nullptr});
}

ShareRequest *RecordingSocialSharing::shareGenericMessageWithImage(const QString &subject, const QString &text, bool isHtml,
                                                                   const QImage &image, int width, int height,
                                                                   const QString &fileName)
{
    return record({QStringLiteral("generic"), {subject, text, fileName}, image, width, height, isHtml, nullptr});
}

ShareRequest *RecordingSocialSharing::record(Share share)
{
    m_calls.append(share.kind);
    share.request = new ShareRequest(this);
    // The request is set before the append, so the stored copy points at it; that QPointer turns
    // null once the request is deleted.
    m_shares.append(share);
    return share.request;
}
