#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ImageSlot;
class ModelLocator;
class Platform;
class PropertyFileLoader;
class SocialSharingExtension;

// The share bar: Facebook, Twitter, WhatsApp and the device's generic share, each passing the same short
// German text (shareMessage()). Facebook, Twitter and the generic share go through the platform's
// social-sharing extension and do nothing while it is unsupported; WhatsApp opens its own URL scheme
// through the URL opener and always works. Nothing is ever shown to the player: every outcome becomes a
// diagnostic line, appended with a line break to the text of debugArea when one is given, dropped
// otherwise.
//
// Built with its screen (build(), once the screen has handed it its debugArea, if any): takes the device's layout state, sets up Facebook when facebookEnabled (unless
// no id is configured or the device does not support it; the Facebook events are observed in every one
// of these cases), starts loading the share image and fixes socialButtonWidth (33 with the Facebook
// control, 50 without).
class SocialSharing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the share bar belongs to its screen")
    Q_PROPERTY(QString state READ state CONSTANT) // set by build(), before QML sees the bar
    Q_PROPERTY(bool facebookVisible READ facebookVisible CONSTANT)
    Q_PROPERTY(int socialButtonWidth READ socialButtonWidth CONSTANT)
    Q_PROPERTY(QObject *debugArea READ debugArea WRITE setDebugArea NOTIFY debugAreaChanged)
public:
    static inline const QString SHARE_IMAGE = QStringLiteral("/assets/img/default/120.png");
    static inline const QString NO_FACEBOOK_ID = QStringLiteral("YOUR_FACEBOOK_APP_ID");

    // model, loader and platform must outlive the bar.
    SocialSharing(ModelLocator &model, PropertyFileLoader &loader, Platform &platform, QObject *parent = nullptr);
    ~SocialSharing() override;
    // Sets the bar up; a second call does nothing.
    void build();

    QString state() const { return m_state; }
    bool facebookVisible() const { return m_facebookEnabled; }
    int socialButtonWidth() const { return m_facebookEnabled ? 33 : 50; }
    // An object with a text property (a QML TextArea); not owned, forgotten when destroyed.
    QObject *debugArea() const { return m_debugArea; }
    void setDebugArea(QObject *area);
    // The share image; empty until loaded, and when it never loads.
    const ImageSlot *shareImage() const { return m_shareImage; }

    // The text every control shares.
    QString shareMessage() const { return generateShareMessage(); }

    // The four controls' actions; the event is not used.
    Q_INVOKABLE void facebookShare(QObject *event = nullptr);
    Q_INVOKABLE void twitterShare(QObject *event = nullptr);
    // Plays the click sound and opens "whatsapp://send?text=" with the text percent-encoded as UTF-8.
    Q_INVOKABLE void whatsAppShare(QObject *event = nullptr);
    Q_INVOKABLE void genericShare(QObject *event = nullptr);

signals:
    void debugAreaChanged();

protected:
    // "Ich habe gerade <points> Punkte im Spiel „<appName>” erreicht! <appMarketingUrl>".
    virtual QString generateShareMessage() const;
    QString setting(const char *key) const;
    ModelLocator &model() const { return m_model; }

private:
    void write(const QString &line);
    void setUpFacebook();
    void observeFacebook();
    QString permissionsLine(const QStringList &permissions, const char *grantedSeparator) const;
    QString failureLine(const QString &message, int code, bool userNotified, const QStringList &permissions) const;

    ModelLocator &m_model;
    PropertyFileLoader &m_loader;
    Platform &m_platform;
    SocialSharingExtension *m_extension;
    ImageSlot *m_shareImage;
    QPointer<QObject> m_debugArea;
    QString m_state = QStringLiteral("phone");
    bool m_facebookEnabled;
    bool m_built = false;
};
