// The start-up steps of the first home screen that follow the content update.
#include "HomeView.h"

#include "util/BackendClients.h"
#include "component/ConfirmMsg.h"
#include "data/ModelLocator.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/RatingPrompt.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/QuestionCatalogueReader.h"
#include "util/TrackingHelper.h"

// C: the update step has ended; the configuration it may have replaced takes effect.
void HomeView::onUpdateDone()
{
    ModelLocator *model = this->model();
    model->setUpdateDone(true);
    setVisibility(m_updateAreaVisible, false);
    model->setCheckForUpdateComplete(true);
    QPointer<HomeView> self(this);
    auto settingsSeen = std::make_shared<bool>(false);
    loader()->database()->onLoadSettingsCallback = [self, settingsSeen] {
        if (self && !*settingsSeen) {
            *settingsSeen = true;
            self->onSettingsLoaded();
        }
    };
    loader()->init();
    model->detectDevice();
    loader()->openDatabase({});
    if (!model->dict())
        model->setDict(QuestionCatalogueReader::readConfigured(*loader()).catalogue.release());
    onStageWhenShown();
}

// D: the settings are loaded; a player id is fetched when there is none. With one, the groups are
// loaded and the scores that earlier runs could not submit are sent.
void HomeView::onSettingsLoaded()
{
    if (!model()->uid().isEmpty()) {
        settingsStepDone(true);
        return;
    }
    // The uid is the run's; the rest of the step belongs to this screen while it is shown.
    const auto done = whileShown([this](bool withUid) { settingsStepDone(withUid); });
    ModelLocator *model = this->model();
    context().backends.fetchUid(
        [model, done](const QString &uid) {
            model->setUid(uid);
            done(true);
        },
        [done] { done(false); });
}

void HomeView::settingsStepDone(bool withUid)
{
    if (withUid) {
        loadHighscoreGroups();
        context().backends.sendUnsentScores();
        if (m_creationComplete)
            checkForTrack();
    }
    m_loadSettingsDone = true;
}

// E: the screen is on the stage; the first home screen makes the start-up advertising check.
void HomeView::onStage()
{
    m_stageWanted = false;
    setState(model()->detectDevice());
    if (!loader()->getBooleanValue(QStringLiteral("displayAd"))) {
        setVisibility(m_innerContentVisible, true);
        return;
    }
    if (!m_startsTheRun || m_prepareToShowAdStarted)
        return;
    m_prepareToShowAdStarted = true;
    auto check = [this] { checkIfAdMustBeShown([this] { addMustNotBeShown(); }); };
    if (m_loadSettingsDone) {
        check();
        return;
    }
    m_settingsPoll = new ClockTimer(platform().clock(), this);
    m_settingsPoll->setInterval(SETTINGS_POLL_MS);
    connect(m_settingsPoll, &ClockTimer::timeout, this, [this, check] {
        if (!m_loadSettingsDone)
            return;
        m_settingsPoll->stop();
        check();
    });
    m_settingsPoll->start();
}

// F
void HomeView::loadHighscoreGroups()
{
    context().backends.loadHighscoreGroups(model()->uid());
}

// G: asks for tracking consent once per run, while it is unknown.
void HomeView::checkForTrack()
{
    ModelLocator *model = this->model();
    if (!model->first() || loader()->getValue(QStringLiteral("trackingMethod")) != QLatin1String("internal"))
        return;
    if (context().tracking.getUserConsent() == TrackingHelper::USER_CONSENT_UNKNOWN) {
        setVisibility(m_glassPaneVisible, true);
        m_consentDialog = new ConfirmMsg(this);
        m_consentDialog->setTitle(CONSENT_TITLE);
        m_consentDialog->setMessage(CONSENT_MESSAGE);
        m_consentDialog->setOkLabel(CONSENT_ALLOW);
        m_consentDialog->setCancelLabel(CONSENT_REFUSE);
        m_consentDialog->setOkCallback([this](ConfirmMsg *dialog) { answerConsent(dialog, true); });
        m_consentDialog->setCancelCallback([this](ConfirmMsg *dialog) { answerConsent(dialog, false); });
        // Closed without an answer (close control, back key, the screen leaving): nothing is stored, and
        // the prompt comes again at the next start. The pane goes with the prompt either way.
        connect(m_consentDialog, &Popup::closed, this, [this] {
            m_consentDialog = nullptr;
            setVisibility(m_glassPaneVisible, false);
        });
        m_consentDialog->open(navigator());
    }
    context().tracking.trackAppStart();
    model->setFirst(false);
}

void HomeView::answerConsent(ConfirmMsg *dialog, bool allowed)
{
    setVisibility(m_glassPaneVisible, false);
    dialog->close();
    ModelLocator *model = this->model();
    model->setTrackingOn(allowed);
    model->setTrackingUndefined(false);
    loader()->database()->updateSettings(model->soundOn(), model->musicOn(), allowed);
    if (allowed)
        context().tracking.trackAppStart();
}

// H
void HomeView::setRatingPrompt()
{
    RatingPrompt &prompt = context().ratingPrompt;
    prompt.configure({loader()->getValue(QStringLiteral("androidId")), loader()->getValue(QStringLiteral("appleId"))});
    prompt.appLaunched(navigator());
}
