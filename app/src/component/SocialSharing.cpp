/*
 * Shares the player's score through Facebook, Twitter, WhatsApp or a generic share. build() comes
 * first: it sets up Facebook if enabled and loads the image that the Twitter and generic shares
 * hand on. These shares go through the platform's sharing extension, while WhatsApp is reached by
 * opening a URL. The extension answers through signals, and the outcomes end up as text lines in
 * the debug area.
 */
#include "SocialSharing.h"

#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/SocialSharingExtension.h"
#include "util/ImageSlot.h"
#include "util/PropertyFileLoader.h"

#include <QFileInfo>
#include <QUrl>

namespace {
// The one Facebook permission whose state the log lines report.
const QString USER_FRIENDS = QStringLiteral("user_friends");

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

// Keeps references to model, loader and platform and a pointer to the platform's extension, so all
// three must outlive this object. The Facebook switch is read once, here.
SocialSharing::SocialSharing(ModelLocator &model, PropertyFileLoader &loader, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_loader(loader)
    , m_platform(platform)
    , m_extension(&platform.sharing())
    , m_shareImage(new ImageSlot(QStringLiteral("shareImage"), this))
    , m_facebookEnabled(loader.getBooleanValue(QStringLiteral("facebookEnabled")))
{
}

SocialSharing::~SocialSharing() = default;

void SocialSharing::build()
{
    if (m_built)
        return;
    // Set before the support check, so an unsupported device is not examined again on a second
    // call. The device state is filled in either way.
    m_built = true;
    m_state = m_model.detectDevice();
    if (!m_extension->isSupported())
        return;
    write(QStringLiteral("Social sharing extension version: ") + m_extension->version());
    if (m_facebookEnabled)
        setUpFacebook();
    // A quiz without the image shares without one.
    if (QFileInfo::exists(m_loader.resolvePath(SHARE_IMAGE.mid(1))))
        m_loader.loadImage(SHARE_IMAGE.mid(1), m_shareImage);
}

void SocialSharing::setDebugArea(QObject *area)
{
    if (m_debugArea == area)
        return;
    m_debugArea = area;
    emit debugAreaChanged();
}

QString SocialSharing::setting(const char *key) const
{
    return m_loader.getValue(QString::fromLatin1(key));
}

// Reads the points at the moment of the call. With 1200 points the text begins "Ich habe gerade
// 1200 Punkte", without a thousands separator, since QString::number adds none.
QString SocialSharing::generateShareMessage() const
{
    return QStringLiteral("Ich habe gerade ") + QString::number(m_model.points()) + QStringLiteral(" Punkte im Spiel „")
        + setting("appName") + QStringLiteral("” erreicht! ") + setting("appMarketingUrl");
}

void SocialSharing::write(const QString &line)
{
    // Appends by reading the whole text back, so the area can be any object with a text property.
    // Without an area the line is dropped, not kept: an area set after build() misses the start-up
    // lines.
    if (m_debugArea)
        m_debugArea->setProperty("text", m_debugArea->property("text").toString() + line + QLatin1Char('\n'));
}

// Initialises Facebook only with an app id other than NO_FACEBOOK_ID and on a device that supports
// it. Either refusal leaves its own line in the log.
void SocialSharing::setUpFacebook()
{
    const QString appId = setting("facebookAppId");
    if (appId == NO_FACEBOOK_ID) {
        write(QStringLiteral("You forgot to put in Facebook ID!"));
    } else if (!m_extension->isFacebookSupported()) {
        write(QStringLiteral("Facebook is not supported on this device."));
    } else {
        write(QStringLiteral("Initializing facebook..."));
        m_extension->initFacebook(appId, QString());
        write(QStringLiteral("Facebook initialized, version ") + m_extension->version() + QStringLiteral(", authenticated: ")
              + flag(m_extension->isFacebookAuthenticated()));
    }
    // Runs after each of the three branches. It must happen only once, which the guard in build()
    // ensures: a second round of connections would write every line twice.
    observeFacebook();
}

// Permissions a and b with the separator ", uf=" and user_friends granted give "a,b, uf=true". The
// last part is asked of the extension at the time of the call, not looked up in the list.
QString SocialSharing::permissionsLine(const QStringList &permissions, const char *grantedSeparator) const
{
    return permissions.join(QLatin1Char(',')) + QLatin1String(grantedSeparator)
        + flag(m_extension->isFacebookPermissionGranted(USER_FRIENDS));
}

// Message "x", code 5, user not notified, permission a, user_friends not granted:
// "x,sn?false,code?5,a, uf=false".
QString SocialSharing::failureLine(const QString &message, int code, bool userNotified, const QStringList &permissions) const
{
    return message + QStringLiteral(",sn?") + flag(userNotified) + QStringLiteral(",code?") + QString::number(code)
        + QLatin1Char(',') + permissionsLine(permissions, ", uf=");
}

// Each connection names this as its context, so Qt cuts it when this object goes. The lambdas
// capture this, and the extension, which belongs to the platform, could otherwise call them
// afterwards.
void SocialSharing::observeFacebook()
{
    SocialSharingExtension *fb = m_extension;
    connect(fb, &SocialSharingExtension::facebookLoggedIn, this, [this, fb] {
        write(QStringLiteral("Logged in to facebook:") + fb->version() + QStringLiteral(",denied: [")
              + fb->declinedFacebookPermissions().join(QLatin1Char(',')) + QStringLiteral("], user_friends permission?")
              + flag(fb->isFacebookPermissionGranted(USER_FRIENDS)));
    });
    connect(fb, &SocialSharingExtension::facebookLoggedOut, this, [this] { write(QStringLiteral("[..Logged out of facebook.]")); });
    connect(fb, &SocialSharingExtension::facebookLoginCancelled, this, [this] { write(QStringLiteral("Canceled facebook login.")); });
    // A failed login brings no permission list, so its line is put together here instead of in
    // failureLine.
    connect(fb, &SocialSharingExtension::facebookLoginFailed, this, [this](const QString &message, int code, bool userNotified) {
        write(QStringLiteral("Login failed:") + message + QStringLiteral(",sn?") + flag(userNotified) + QStringLiteral(", code?")
              + QString::number(code));
    });
    // Shared by the read and the publish signal, so the log line does not tell which of the two
    // requests failed.
    const auto permsFailed = [this](const QString &message, int code, bool userNotified, const QStringList &permissions) {
        write(QStringLiteral("perms failed:") + failureLine(message, code, userNotified, permissions));
    };
    connect(fb, &SocialSharingExtension::facebookReadPermissionsFailed, this, permsFailed);
    connect(fb, &SocialSharingExtension::facebookPublishPermissionsFailed, this, permsFailed);
    // Likewise one handler for both kinds of permission.
    const auto permsUpdated = [this](const QStringList &permissions) {
        write(QStringLiteral("Perms updated:") + permissionsLine(permissions, ", uf="));
    };
    connect(fb, &SocialSharingExtension::facebookReadPermissionsUpdated, this, permsUpdated);
    connect(fb, &SocialSharingExtension::facebookPublishPermissionsUpdated, this, permsUpdated);
    connect(fb, &SocialSharingExtension::facebookPermissionsRefreshed, this, [this](const QStringList &permissions) {
        write(QStringLiteral("Perms refreshed, now:") + permissionsLine(permissions, ",uf="));
    });
    connect(fb, &SocialSharingExtension::facebookPermissionRefreshFailed, this,
            [this](const QString &message, int code, bool userNotified, const QStringList &permissions) {
                write(QStringLiteral("Refresh permission failed:") + failureLine(message, code, userNotified, permissions));
            });
    connect(fb, &SocialSharingExtension::facebookAppInviteOpened, this,
            [this](const QString &link) { write(QStringLiteral("App Invite OPENED! :") + link); });
}

// Hands over the app name, message, link and icon address from the settings; the share image takes
// no part.
void SocialSharing::facebookShare(QObject *)
{
    if (!m_extension->isSupported())
        return;
    ShareRequest *request = m_extension->showFacebookShareDialog(setting("appName"), shareMessage(), setting("marketingUrl"),
                                                                 setting("marketingAppIconUrl"));
    // Without a request there is no outcome to listen for.
    if (!request)
        return;
    connect(request, &ShareRequest::cancelled, this, [this] { write(QStringLiteral("The Share Dialog was canceled.")); });
    connect(request, &ShareRequest::failed, this,
            [this](const QString &message) { write(QStringLiteral("The Share Dialog has failed:") + message); });
    connect(request, &ShareRequest::finished, this,
            [this](const QString &answer) { write(QStringLiteral("Successfully posted to share dialog:") + answer); });
}

void SocialSharing::twitterShare(QObject *)
{
    if (!m_extension->isSupported())
        return;
    write(QStringLiteral("post twitter pic..."));
    if (!m_extension->isTweetSheetAvailable()) {
        write(QStringLiteral("Twitter not available."));
        return;
    }
    // If build() found no image file, the slot is still in the state it was created in.
    ShareRequest *request = m_extension->showTweetSheetWithImage(shareMessage(), m_shareImage->image());
    // Written before the null check, so it appears even when no request came back.
    write(QStringLiteral("Waiting for Twitter response..."));
    if (!request)
        return;
    connect(request, &ShareRequest::finished, this, [this] { write(QStringLiteral("Twitter dialog finished.")); });
    // The signal carries a message, which this slot leaves out; Qt lets a slot take fewer
    // arguments than its signal.
    connect(request, &ShareRequest::failed, this, [this] { write(QStringLiteral("Twitter dialog failed.")); });
    connect(request, &ShareRequest::cancelled, this, [this] { write(QStringLiteral("Twitter dialog canceled.")); });
}

// Does not touch the extension, so it needs neither its support check nor a earlier build().
void SocialSharing::whatsAppShare(QObject *)
{
    m_model.playClickSound();
    // The message is encoded by itself because an "&" or "#" in it would end the text parameter:
    // "a & b" becomes "a%20%26%20b". fromEncoded then takes the address as already encoded, so the
    // percent signs are not encoded again.
    m_platform.urls().open(QUrl::fromEncoded("whatsapp://send?text=" + QUrl::toPercentEncoding(shareMessage()), QUrl::StrictMode));
}

void SocialSharing::genericShare(QObject *)
{
    if (!m_extension->isSupported())
        return;
    // Asked separately from isSupported: the extension can be present while generic sharing is not
    // available.
    if (!m_extension->isGenericShareAvailable()) {
        write(QStringLiteral("Generic share doesn't work on this platform."));
        return;
    }
    write(QStringLiteral("Sending generic share img intent..."));
    ShareRequest *request = m_extension->shareGenericMessageWithImage(setting("appName"), shareMessage(), false,
                                                                      m_shareImage->image(), 378, 560,
                                                                      QStringLiteral("thefilename.jpg"));
    // Marks only that the call returned; completion has its own line, written when the request
    // reports it.
    write(QStringLiteral("Did send generic share img intent."));
    if (request)
        connect(request, &ShareRequest::completed, this, [this] { write(QStringLiteral("Generic share with image completed.")); });
}
