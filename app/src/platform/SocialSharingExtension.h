#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class Clock;
class UrlOpener;

// One share request handed to the device: it reports exactly one outcome, later, on the UI thread, and
// then deletes itself. Which outcomes a request can report depends on its kind (see SocialSharingExtension).
// The extension owns it; a caller connects with itself as context and keeps no pointer past the outcome.
class ShareRequest : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Reports the outcome (one of the signals below) and deletes the request afterwards.
    void reportCancelled();
    void reportFailed(const QString &message);
    void reportFinished(const QString &answer);
    void reportCompleted();

signals:
    void cancelled();
    void failed(const QString &message);
    // answer: the service's answer as JSON text (Facebook), empty for a tweet.
    void finished(const QString &answer);
    // The generic share has handed the message on.
    void completed();
};

// The device's social-sharing facility: Facebook, the tweet sheet and the device's generic share. Every
// other operation may be used only while isSupported() is true. The Facebook events are reported as the
// signals below; nothing here ever asks the player to sign in.
class SocialSharingExtension : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    // A text for diagnostics only.
    virtual QString version() const = 0;

    virtual bool isFacebookSupported() const = 0;
    // Makes Facebook usable with the application id; secondArgument is passed on as given.
    virtual void initFacebook(const QString &appId, const QString &secondArgument) = 0;
    virtual bool isFacebookAuthenticated() const = 0;
    virtual QStringList declinedFacebookPermissions() const = 0;
    virtual bool isFacebookPermissionGranted(const QString &permission) const = 0;
    // Reports cancelled, failed (with a message) or finished (with the answer as JSON text).
    virtual ShareRequest *showFacebookShareDialog(const QString &name, const QString &text, const QString &link,
                                                  const QString &pictureUrl) = 0;

    virtual bool isTweetSheetAvailable() const = 0;
    // Reports finished, failed or cancelled. image may be null.
    virtual ShareRequest *showTweetSheetWithImage(const QString &text, const QImage &image) = 0;

    virtual bool isGenericShareAvailable() const = 0;
    // Reports completed. width and height size the image as the device's share facility wants it;
    // image may be null, and fileName is the name under which it is attached.
    virtual ShareRequest *shareGenericMessageWithImage(const QString &subject, const QString &text, bool isHtml,
                                                       const QImage &image, int width, int height,
                                                       const QString &fileName) = 0;

signals:
    void facebookLoggedIn();
    void facebookLoggedOut();
    void facebookLoginCancelled();
    void facebookLoginFailed(const QString &message, int code, bool userNotified);
    void facebookReadPermissionsUpdated(const QStringList &permissions);
    void facebookPublishPermissionsUpdated(const QStringList &permissions);
    void facebookReadPermissionsFailed(const QString &message, int code, bool userNotified, const QStringList &permissions);
    void facebookPublishPermissionsFailed(const QString &message, int code, bool userNotified, const QStringList &permissions);
    void facebookPermissionsRefreshed(const QStringList &permissions);
    void facebookPermissionRefreshFailed(const QString &message, int code, bool userNotified, const QStringList &permissions);
    void facebookAppInviteOpened(const QString &link);
};

// Where the extension does not work: isSupported() is false, and every request is null.
class UnsupportedSocialSharing : public SocialSharingExtension
{
    Q_OBJECT
public:
    using SocialSharingExtension::SocialSharingExtension;
    bool isSupported() const override { return false; }
    QString version() const override { return {}; }
    bool isFacebookSupported() const override { return false; }
    void initFacebook(const QString &, const QString &) override {}
    bool isFacebookAuthenticated() const override { return false; }
    QStringList declinedFacebookPermissions() const override { return {}; }
    bool isFacebookPermissionGranted(const QString &) const override { return false; }
    // No request is made: null.
    ShareRequest *showFacebookShareDialog(const QString &, const QString &, const QString &, const QString &) override
    {
        return nullptr;
    }
    bool isTweetSheetAvailable() const override { return false; }
    ShareRequest *showTweetSheetWithImage(const QString &, const QImage &) override { return nullptr; }
    bool isGenericShareAvailable() const override { return false; }
    ShareRequest *shareGenericMessageWithImage(const QString &, const QString &, bool, const QImage &, int, int,
                                               const QString &) override
    {
        return nullptr;
    }
};

// The desktop's sharing: Facebook's share dialog and the tweet sheet are the services' web share
// addresses, opened in the browser with the text (and link) as query values; the generic share puts the
// text on the clipboard and opens the mail composer (mailto: with subject and body). Facebook needs no
// id here and is never signed in. Each request reports finished (completed for the generic share) on the
// clock's next frame when the address could be opened, failed otherwise.
class DesktopSocialSharing : public SocialSharingExtension
{
    Q_OBJECT
public:
    static inline const QString FACEBOOK_SHARE_URL = QStringLiteral("https://www.facebook.com/sharer/sharer.php");
    static inline const QString TWITTER_SHARE_URL = QStringLiteral("https://twitter.com/intent/tweet");

    // urls and clock must outlive the extension. An empty base address means the public one above.
    DesktopSocialSharing(UrlOpener &urls, Clock &clock, const QString &facebookShareUrl = {},
                         const QString &twitterShareUrl = {}, QObject *parent = nullptr);

    bool isSupported() const override { return true; }
    QString version() const override { return QStringLiteral("desktop 1"); }
    bool isFacebookSupported() const override { return true; }
    void initFacebook(const QString &, const QString &) override {}
    bool isFacebookAuthenticated() const override { return false; }
    QStringList declinedFacebookPermissions() const override { return {}; }
    bool isFacebookPermissionGranted(const QString &) const override { return false; }
    // Opens the base address with u = link and quote = text.
    ShareRequest *showFacebookShareDialog(const QString &name, const QString &text, const QString &link,
                                          const QString &pictureUrl) override;
    bool isTweetSheetAvailable() const override { return true; }
    // Opens the base address with text = text; a web tweet carries no image.
    ShareRequest *showTweetSheetWithImage(const QString &text, const QImage &image) override;
    bool isGenericShareAvailable() const override { return true; }
    // A mail carries no image here.
    ShareRequest *shareGenericMessageWithImage(const QString &subject, const QString &text, bool isHtml,
                                               const QImage &image, int width, int height,
                                               const QString &fileName) override;

    // base with the query items, each value percent-encoded as UTF-8 (a blank as %20).
    static QUrl withQuery(const QString &base, const QList<std::pair<QString, QString>> &items);

private:
    ShareRequest *open(const QUrl &url, bool generic);

    UrlOpener &m_urls;
    Clock &m_clock;
    QString m_facebookShareUrl;
    QString m_twitterShareUrl;
};

// Shares nothing and remembers every call, in order, as one line each ("initFacebook appId"); tests set
// what it reports and answer the requests by hand.
class RecordingSocialSharing : public SocialSharingExtension
{
    Q_OBJECT
public:
    using SocialSharingExtension::SocialSharingExtension;

    bool supported = true;
    bool facebookSupported = true;
    bool tweetSheetAvailable = true;
    bool genericShareAvailable = true;

    struct Share {
        QString kind; // "facebook", "tweet" or "generic"
        QStringList texts; // the text arguments, in order
        QImage image;
        int width = 0;
        int height = 0;
        bool isHtml = false;
        QPointer<ShareRequest> request; // until it has reported
    };

    const QStringList &calls() const { return m_calls; }
    const QList<Share> &shares() const { return m_shares; }

    bool isSupported() const override { return supported; }
    QString version() const override { return QStringLiteral("recording 2.5"); }
    bool isFacebookSupported() const override { return facebookSupported; }
    void initFacebook(const QString &appId, const QString &secondArgument) override;
    bool isFacebookAuthenticated() const override { return false; }
    QStringList declinedFacebookPermissions() const override { return {QStringLiteral("email")}; }
    bool isFacebookPermissionGranted(const QString &) const override { return false; }
    ShareRequest *showFacebookShareDialog(const QString &name, const QString &text, const QString &link,
                                          const QString &pictureUrl) override;
    bool isTweetSheetAvailable() const override { return tweetSheetAvailable; }
    ShareRequest *showTweetSheetWithImage(const QString &text, const QImage &image) override;
    bool isGenericShareAvailable() const override { return genericShareAvailable; }
    ShareRequest *shareGenericMessageWithImage(const QString &subject, const QString &text, bool isHtml,
                                               const QImage &image, int width, int height,
                                               const QString &fileName) override;

private:
    ShareRequest *record(Share share);

    QStringList m_calls;
    QList<Share> m_shares;
};
