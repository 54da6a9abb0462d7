/*
 * Runs the home screen from construction to retirement: it follows the shared start-up run or,
 * once that has ended, goes straight to the menu. createChildren picks between the two, and
 * creationComplete then handles news, a pending group code, tracking and the rating prompt. Work
 * that needs a visible screen waits for viewShown, and retire cuts the ties to the run, the poll
 * and the news request. The menu buttons play the click sound and push the next screen by name.
 */
#include "HomeView.h"

#include "component/ConfirmMsg.h"
#include "component/Progressbar.h"
#include "data/ModelLocator.h"
#include "platform/ClockTimer.h"
#include "platform/HttpClient.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"
#include "util/StartupRun.h"
#include "util/TrackingHelper.h"

#include <QJsonDocument>
#include <QJsonObject>


HomeView::HomeView(const ViewContext &context, QObject *parent)
    : AbstractView(context, parent)
    , m_progressbar(new Progressbar(this))
    , m_shownTitles(title() + QLatin1Char('\n') + subtitle())
{
    connect(loader(), &PropertyFileLoader::dynValueUpdated, this, &HomeView::checkTitles);
    connect(loader(), &PropertyFileLoader::tabletChanged, this, &HomeView::checkTitles);
}

void HomeView::checkTitles()
{
    // The line break keeps the two parts apart: without it, "AB" with "C" would compare equal to
    // "A" with "BC", and that change would go unannounced.
    const QString titles = title() + QLatin1Char('\n') + subtitle();
    if (titles == m_shownTitles)
        return;
    m_shownTitles = titles;
    emit titlesChanged();
}

HomeView::~HomeView()
{
    if (m_consentDialog)
        m_consentDialog->close();
}

ConfirmMsg *HomeView::consentDialog() const
{
    return m_consentDialog.data();
}

QString HomeView::title() const
{
    return loader()->getDynValue(QStringLiteral("titel1"));
}

QString HomeView::subtitle() const
{
    return loader()->getDynValue(QStringLiteral("titel2"));
}

// Returns the left edge of the claim image; an unknown position keeps x. With a group 800 wide and
// an image 300 wide, center gives 200 on a tablet, where the image width plays no part, and 250
// otherwise; right gives 650 on a tablet and 500 otherwise.
double HomeView::claimX(const QString &position, bool tablet, double groupWidth, double imageWidth, double x)
{
    if (position == QLatin1String("left"))
        return 0;
    if (position == QLatin1String("center"))
        return tablet ? groupWidth / 2 - groupWidth / 4 : groupWidth / 2 - imageWidth / 2;
    if (position == QLatin1String("right"))
        return tablet ? groupWidth - imageWidth / 2 : groupWidth - imageWidth;
    return x;
}

void HomeView::createChildren()
{
    StartupRun &run = context().startup;
    if (!run.hasEnded()) {
        // The run's start-up is still under way: the first home screen begins it, and every home screen
        // built before it has ended follows it.
        run.begin();
        connect(&run, &StartupRun::progressChanged, this, &HomeView::showProgress);
        connect(&run, &StartupRun::updateFinished, this, &HomeView::onUpdateDone);
        connect(&run, &StartupRun::settingsDone, this, &HomeView::settingsStepDone);
        // Takes over the run's present state, because signals sent before the connections above
        // were made do not reach this screen.
        showProgress();
        setVisibility(m_updateAreaVisible, !run.updateEnded());
    } else {
        // This branch connects no signals of the run, so the flag is set by hand; creationComplete
        // reads it before calling checkForTrack.
        m_loadSettingsDone = true;
        // The menu waits only for a start-up advertising check that no home screen has made yet.
        setVisibility(m_innerContentVisible, !startupAdCheckDue());
        setVisibility(m_updateAreaVisible, false);
        loadHighscoreGroups();
    }
}

void HomeView::showProgress()
{
    const StartupRun &run = context().startup;
    m_progressbar->setLabel(run.label());
    m_progressbar->setValue(run.value());
    setVisibility(m_skipButtonVisible, run.skipButtonShown());
}

void HomeView::creationComplete()
{
    // The flag is set near the end, so a call that returns early for the join screen does not
    // count as completed.
    if (m_creationComplete)
        return;
    checkNewsMessage();
    // The layout state was taken from the device detection when the screen was built.
    ModelLocator *model = this->model();
    if (model->updateDone())
        onStageWhenShown();
    const QString code = model->codeToInvoke();
    if (!code.isEmpty()) {
        // Cleared before the push so that the code is used once; otherwise the next home screen
        // would open the join screen again.
        model->setCodeToInvoke(QString());
        if (navigator())
            navigator()->pushView(QStringLiteral("JoinGroupView"), {{QStringLiteral("code"), code}});
        // Pushing can make another screen the active one at once; tracking and the rating prompt
        // are then skipped here.
        if (!navigator() || navigator()->activeView() != this)
            return; // this screen has been replaced
    }
    if (m_loadSettingsDone)
        checkForTrack();
    m_creationComplete = true;
    if (loader()->getValue(QStringLiteral("ratingEnabled")) == QLatin1String("true"))
        setRatingPrompt();
}

void HomeView::viewShown()
{
    m_shown = true;
    if (m_stageWanted)
        onStage();
}

// Calls onStage now if the screen is shown, otherwise leaves a note in m_stageWanted that
// viewShown picks up.
void HomeView::onStageWhenShown()
{
    if (m_shown)
        onStage();
    else
        m_stageWanted = true;
}

void HomeView::retire()
{
    m_shown = false;
    // Removes all connections from the run to this screen. The run belongs to the context and can
    // go on without it.
    disconnect(&context().startup, nullptr, this, nullptr);
    if (m_settingsPoll)
        m_settingsPoll->stop();
    if (m_news)
        m_news->abort();
}

void HomeView::onBackButton(QObject *event)
{
    // The back key on an open consent prompt closes it without an answer.
    if (m_consentDialog) {
        // Marked as handled because the press is spent on the prompt: the base class is not called
        // and the screen stays.
        if (event)
            event->setProperty("accepted", true);
        m_consentDialog->close();
        return;
    }
    AbstractView::onBackButton(event);
}

void HomeView::closeAd()
{
    // createChildren may hold the menu back for the advertising check. It is released here when
    // the advertisement closes, and in addMustNotBeShown when none may appear.
    setVisibility(m_innerContentVisible, true);
    AbstractView::closeAd();
}

void HomeView::addMustNotBeShown()
{
    setVisibility(m_innerContentVisible, true);
}

// field is one of this screen's visibility members. The signal goes out on a real change only, so
// showProgress can call this at each progress step without needless updates.
void HomeView::setVisibility(bool &field, bool visible)
{
    if (field == visible)
        return;
    field = visible;
    emit visibilityChanged();
}

void HomeView::push(const char *name)
{
    if (navigator())
        navigator()->pushView(QLatin1String(name));
}

void HomeView::onNewGame()
{
    ModelLocator *model = this->model();
    model->playClickSound();
    model->resetGame();
    // Needs the reset above first, so that the question belongs to a fresh game. On failure the
    // error is reported and no screen is pushed.
    if (!model->startQuestion()) {
        reportGameError();
        return;
    }
    // The push waits for the next frame, and push looks up the navigator at that time.
    platform().clock().nextFrame(this, [this] { push("GameView"); });
}

void HomeView::onHighscore()
{
    model()->playClickSound();
    context().tracking.trackHighscoreGeneral();
    push("HighscoreGroupSelectView");
}

void HomeView::onImpressum()
{
    model()->playClickSound();
    push("ImpressumView");
}

void HomeView::onAbout()
{
    model()->playClickSound();
    push("AboutView");
}

void HomeView::onSettings()
{
    model()->playClickSound();
    push("SettingsView");
}

void HomeView::onNewsClick()
{
    // The address comes from the news answer; a message without one is shown but does nothing when
    // clicked.
    if (!m_newsMessageUrl.isEmpty())
        platform().urls().open(QUrl(m_newsMessageUrl));
}

void HomeView::onSkip()
{
    context().startup.skip();
}

void HomeView::checkNewsMessage()
{
    const QString url = loader()->getValue(QStringLiteral("newsMessageUrl"));
    if (url.isEmpty())
        return;
    m_news = new HttpClient(platform().network(), platform().clock(), this);
    // News is optional: a failed request is ignored and the screen stays as it is.
    m_news->get(QUrl(url), [this](const QByteArray &body) {
        if (body.isEmpty())
            return;
        // A body that is not a JSON object yields an empty object, so the message is empty and the
        // check below ends the matter.
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        const QString message = answer.value(QStringLiteral("message")).toString();
        if (message.isEmpty())
            return;
        // Both fields are filled before newsChanged, so a listener sees the message together with
        // its address.
        m_newsMessageUrl = answer.value(QStringLiteral("url")).toString();
        m_newsMessage = message;
        emit newsChanged();
    }, [](const QString &) {});
}
