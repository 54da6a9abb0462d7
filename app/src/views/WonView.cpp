/*
 * Turns unused jokers into points after a win, then plays a cheer and brings the buttons.
 * viewShown starts a timer whose ticks walk down the steps 3, 2 and 1; a step with a bonus stops
 * the timer until the model reports that the points are added, so two count-ups never overlap. The
 * tick that reaches 0 goes on to cheer. m_sequenceRunning marks the span in which retire still has
 * bonuses to settle, and the model's pointsAlreadyCalculated flag keeps a later showing from
 * adding them again.
 */
#include "WonView.h"

#include "data/ModelLocator.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

WonView::WonView(const ViewContext &context)
    : AbstractView(context)
    , m_timer(new ClockTimer(platform().clock(), this))
    , m_socialSharing(new SocialSharing(*model(), *loader(), platform(), this))
{
    m_timer->setInterval(BONUS_PACE_MS);
    connect(m_timer, &ClockTimer::timeout, this, &WonView::onTick);
}

void WonView::createChildren()
{
    m_socialSharing->build();
}

void WonView::viewShown()
{
    ModelLocator *model = this->model();
    if (model->pointsAlreadyCalculated()) {
        // If this view's buttons are already up, the call changes nothing, and a highscore button
        // offered earlier stays.
        showButtons(false);
        return;
    }
    // Set before the first bonus, not after the last, so that leaving in the middle and coming
    // back cannot start the sequence again.
    model->setPointsAlreadyCalculated(true);
    if (bonusDue(3) || bonusDue(2) || bonusDue(1)) {
        m_sequenceRunning = true;
        m_timer->start();
    } else {
        cheer();
    }
}

bool WonView::bonusDue(int step) const
{
    const ModelLocator *model = this->model();
    switch (step) {
    case 3: return model->telJokerVisible();
    case 2: return model->alternJokerVisible();
    case 1: return model->fiftyFiftyJokerVisible();
    default: return false;
    }
}

void WonView::onTick()
{
    // The counter starts at 4, so the first tick handles step 3. A step without a bonus still uses
    // up its tick: with only the 50/50 joker left, the bonus comes at the third tick.
    const int step = --m_jokerCounter;
    if (step <= 0) {
        cheer();
        return;
    }
    if (!bonusDue(step))
        return;
    switch (step) {
    case 3: addBonus(QStringLiteral("+10000 Telefonjoker")); break;
    case 2: addBonus(QStringLiteral("+10000 Alternativjoker")); break;
    default: addBonus(QStringLiteral("+10000 50/50 Joker")); break;
    }
}

void WonView::addBonus(const QString &caption)
{
    m_timer->stop();
    setPointsInfo(caption);
    model()->addPoints(BONUS, whileShown([this] { m_timer->start(); }));
}

void WonView::retire()
{
    if (!m_sequenceRunning)
        return;
    m_sequenceRunning = false;
    // The bonus being counted up ends at its total, and every step not reached yet adds its bonus now:
    // the screen shown again finds the final total.
    ModelLocator *model = this->model();
    model->finishPoints();
    // The step at m_jokerCounter is already dealt with, so the loop starts one below it. Left
    // during the count-up of step 3, steps 2 and 1 can still add 20000.
    for (int step = m_jokerCounter - 1; step >= 1; --step)
        if (bonusDue(step))
            model->setPoints(model->points() + BONUS);
}

void WonView::cheer()
{
    m_sequenceRunning = false;
    setPointsInfo(QString());
    ModelLocator *model = this->model();
    // Each joker left takes one off 3: with two left, used is 1 and "cheering2" plays.
    const int used = 3 - int(model->telJokerVisible()) - int(model->alternJokerVisible()) - int(model->fiftyFiftyJokerVisible());
    if (model->soundOn())
        platform().sounds().play(used == 0 ? QStringLiteral("cheering3") : used == 1 ? QStringLiteral("cheering2") : QStringLiteral("cheering"));
    m_timer->stop();
    if (model->alreadyRegisteredForCompetiton() || model->uid().isEmpty()) {
        showButtons(true);
        return;
    }
    // The buttons come with the answer; a database that cannot answer still lets them come.
    const auto shown = whileShown([this] { showButtons(true); });
    // The answer only updates the model's flag; the highscore button is offered whether or not a
    // registration is found.
    loader()->database()->loadRegisteredForCompetition(model->uid(), [model, shown](const LocalDatabase::Rows &rows) {
        if (!rows.isEmpty() && rows.first().value(QStringLiteral("reg_comp")).toInt() == 1)
            model->setAlreadyRegisteredForCompetiton(true);
        shown();
    });
    // Whichever comes first, the answer or these three seconds, shows the buttons; the later call
    // returns at the check in showButtons.
    platform().clock().singleShot(3000, this, [this] { showButtons(true); });
}

void WonView::showButtons(bool withHighscore)
{
    // The first call decides for the life of the view whether the highscore button is offered;
    // later values of withHighscore are ignored.
    if (m_newGameButtonVisible)
        return;
    m_newGameButtonVisible = true;
    // A navigator without the name entry (one of a test) offers no highscore to enter.
    m_highscoreButtonVisible = withHighscore && navigator() && navigator()->hasView(QStringLiteral("EnterNameView"));
    emit buttonsChanged();
}

void WonView::setPointsInfo(const QString &info)
{
    if (m_pointsInfo == info)
        return;
    m_pointsInfo = info;
    emit pointsInfoChanged();
}

void WonView::onBackButton(QObject *event)
{
    if (event)
        event->setProperty("accepted", true);
}

void WonView::onNewGame()
{
    ModelLocator *model = this->model();
    model->playClickSound();
    model->resetGame();
    // The old game is reset before a question is asked for, and GameView opens only when there is
    // one.
    if (!model->startQuestion()) {
        reportGameError();
        return;
    }
    platform().clock().nextFrame(this, [this] { open(QStringLiteral("GameView")); });
}

void WonView::onHighscore()
{
    model()->playClickSound();
    open(QStringLiteral("EnterNameView"));
}

void WonView::onAbout()
{
    model()->playClickSound();
    open(QStringLiteral("AboutView"));
}

void WonView::onImpressum()
{
    model()->playClickSound();
    open(QStringLiteral("ImpressumView"));
}

void WonView::onSettings()
{
    model()->playClickSound();
    open(QStringLiteral("SettingsView"));
}

void WonView::open(const QString &name)
{
    // A name the navigator does not know is ignored, so the tap has no effect beyond its click
    // sound.
    if (navigator() && navigator()->hasView(name))
        navigator()->pushView(name);
}
