#pragma once

#include "AbstractView.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ClockTimer;
class ConfirmMsg;
class HttpClient;
class Progressbar;

// The first screen and main menu. The start-up of a run is the run's own (StartupRun, in the context):
// the content update (A), the end of the update (C: configuration, database, catalogue) and the loaded
// settings (D: player id, groups) run once per run, whether or not a home screen is there. The first
// home screen begins it; every home screen built before it has ended follows it (the update area with
// its progress and skip button) and takes the steps of the screen as they fall due: the layout (B), the
// screen on stage (E: the run's one start-up advertising check), the consent prompt (G, once per run)
// and the news line (J, once per home screen). A home screen built after the start-up shows its menu at
// once, unless the start-up advertising check is still to be made.
class HomeView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_MOC_INCLUDE("component/Progressbar.h")
    // The titles change when the property file is read again (after a content update) or the layout turns.
    Q_PROPERTY(QString title READ title NOTIFY titlesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY titlesChanged)
    Q_PROPERTY(bool titlesVisible READ titlesVisible NOTIFY titlesChanged)
    Q_PROPERTY(int titleOffsetY READ titleOffsetY NOTIFY titlesChanged)
    Q_PROPERTY(Progressbar *progressbar READ progressbar CONSTANT)
    Q_PROPERTY(bool updateAreaVisible READ updateAreaVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool skipButtonVisible READ skipButtonVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool innerContentVisible READ innerContentVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool glassPaneVisible READ glassPaneVisible NOTIFY visibilityChanged)
    Q_PROPERTY(QString newsMessage READ newsMessage NOTIFY newsChanged)
public:
    static constexpr qint64 SETTINGS_POLL_MS = 250;
    static constexpr int LONG_SUBTITLE = 17;
    static inline const QString CONSENT_TITLE = QStringLiteral("Ihre Unterstützung");
    static inline const QString CONSENT_MESSAGE = QStringLiteral(
        "Zur Verbesserung unseres Angebots möchten wir das Nutzerverhalten anonym aufzeichen. Sie können Ihre Einstellung "
        "jeder Zeit unter 'Einstellungen' widerrufen.");
    static inline const QString CONSENT_ALLOW = QStringLiteral("erlauben");
    static inline const QString CONSENT_REFUSE = QStringLiteral("verweigern");

    explicit HomeView(const ViewContext &context, QObject *parent = nullptr);
    ~HomeView() override;

    QString title() const;
    QString subtitle() const;
    // The titles, or instead the claim when both are empty.
    bool titlesVisible() const { return !title().isEmpty() || !subtitle().isEmpty(); }
    // A subtitle longer than 17 characters moves the title group 15 up.
    int titleOffsetY() const { return subtitle().size() > LONG_SUBTITLE ? -15 : 0; }
    Progressbar *progressbar() const { return m_progressbar; }
    bool updateAreaVisible() const { return m_updateAreaVisible; }
    bool skipButtonVisible() const { return m_skipButtonVisible; }
    bool innerContentVisible() const { return m_innerContentVisible; }
    bool glassPaneVisible() const { return m_glassPaneVisible; }
    QString newsMessage() const { return m_newsMessage; }
    bool isLoadSettingsDone() const { return m_loadSettingsDone; }
    // The open consent prompt, or null.
    ConfirmMsg *consentDialog() const;

    // The x of the claim image in its group for claimPosition; x when the position is none of the three.
    Q_INVOKABLE static double claimX(const QString &position, bool tablet, double groupWidth, double imageWidth, double x);

    void viewShown() override;
    // The back key closes an open consent prompt (no answer); otherwise the base's back step.
    void onBackButton(QObject *event = nullptr) override;
    // The base's advertising continuation: the inner content shows.
    void addMustNotBeShown() override;
    // The menu shows as soon as the overlay starts to fade out.
    void closeAd() override;

public slots:
    // Step B: QML reports that the layout has been built.
    void creationComplete();
    void onNewGame();
    void onHighscore();
    void onImpressum();
    void onAbout();
    void onSettings();
    void onNewsClick();
    void onSkip();

signals:
    void visibilityChanged();
    void newsChanged();
    void titlesChanged();

protected:
    void createChildren() override;
    void retire() override;

private:
    void showProgress();
    void onUpdateDone();
    void settingsStepDone(bool withUid);
    // With advertising on, no home screen has made the run's start-up advertising check yet.
    bool startupAdCheckDue() const;
    void onStage();
    // E at once when the screen is shown, else when it is (the first screen waits for the start-up image).
    void onStageWhenShown();
    void loadHighscoreGroups();
    void checkForTrack();
    void answerConsent(ConfirmMsg *dialog, bool allowed);
    void checkNewsMessage();
    void setRatingPrompt();
    void setVisibility(bool &field, bool visible);
    void push(const char *name);
    void checkTitles();

    Progressbar *m_progressbar;
    HttpClient *m_news = nullptr;
    ClockTimer *m_settingsPoll = nullptr;
    QPointer<ConfirmMsg> m_consentDialog;
    bool m_loadSettingsDone = false;
    bool m_creationComplete = false;
    bool m_prepareToShowAdStarted = false;
    bool m_shown = false;
    bool m_stageWanted = false;
    bool m_updateAreaVisible = false;
    bool m_skipButtonVisible = false;
    bool m_innerContentVisible = false;
    bool m_glassPaneVisible = false;
    QString m_newsMessage;
    QString m_newsMessageUrl;
    QString m_shownTitles; // title and subtitle as last announced
};
