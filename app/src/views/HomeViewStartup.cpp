// The start-up steps that a home screen takes while it follows the run's start-up (StartupRun).
#include "HomeView.h"

#include "component/ConfirmMsg.h"
#include "data/ModelLocator.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/RatingPrompt.h"
#include "util/BackendClients.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/StartupRun.h"
#include "util/TrackingHelper.h"

// C has run for the run: the update area goes, and the screen comes on stage.
void HomeView::onUpdateDone()
{
    setVisibility(m_updateAreaVisible, false);
    onStageWhenShown();
}

// D has ended for the run. With a player id the consent check follows once the layout is built;
// without one, under a built layout, the run asks for no consent.
void HomeView::settingsStepDone(bool withUid)
{
    if (m_creationComplete) {
        if (withUid)
            checkForTrack();
        else
            context().startup.dropConsent();
    }
    m_loadSettingsDone = true;
}

bool HomeView::startupAdCheckDue() const
{
    return loader()->getBooleanValue(QStringLiteral("displayAd")) && context().startup.adCheckDue();
}

// E: the screen is on the stage; the run's start-up advertising check is made by the first home screen
// that gets here, once the settings are loaded.
void HomeView::onStage()
{
    m_stageWanted = false;
    setState(model()->detectDevice());
    if (m_prepareToShowAdStarted)
        return;
    if (!startupAdCheckDue()) {
        setVisibility(m_innerContentVisible, true);
        return;
    }
    m_prepareToShowAdStarted = true;
    auto check = [this] {
        if (context().startup.takeAdCheck())
            checkIfAdMustBeShown([this] { addMustNotBeShown(); });
        else
            addMustNotBeShown();
    };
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
    if (!model->first() || context().startup.consentDropped()
        || loader()->getValue(QStringLiteral("trackingMethod")) != QLatin1String("internal"))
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
