/*
 * Shows one ranking and carries out what can be done with it. createChildren reads the group
 * record from the screen's data and settles title, code and visible controls; the first viewShown
 * then lets open pick the matching load, by id or, for a fixed ranking, by title. Copying the
 * code, opting out and starting a game each run as a chain of callbacks, many wrapped in
 * whileShown so that they lapse with the screen. m_leaving is shared by leave and onBackButton, so
 * the screen is left once.
 */
#include "HighscoreView.h"

#include "component/AlertMsg.h"
#include "component/ConfirmMsg.h"
#include "component/Highscore.h"
#include "data/ModelLocator.h"
#include "platform/Clock.h"
#include "platform/ClockFade.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreGroupHelper.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace {
const QString GROUP_SELECTION = QStringLiteral("HighscoreGroupSelectView");

// The same group as group in the model's list; null when the list does not hold it.
const HighscoreGroupRecord *sameGroup(const QList<HighscoreGroupRecord> &list, const HighscoreGroupRecord &group)
{
    const auto listed = std::find_if(list.begin(), list.end(), [&group](const HighscoreGroupRecord &entry) { return entry.isSameGroup(group); });
    // The result points into list, so the caller has to keep that list alive while using it.
    return listed == list.end() ? nullptr : &*listed;
}
} // namespace

HighscoreView::HighscoreView(const ViewContext &context)
    : AbstractView(context)
    , m_highscore(new Highscore(*model(), *loader(), platform(), this))
    , m_socialSharing(new SocialSharingHighscore(*model(), *loader(), platform(), this))
    , m_noticeFade(new ClockFade(platform().clock(), 1, this))
{
    // The place is handed over once here because the signal below reports later changes only.
    m_socialSharing->setHighscorePlace(m_highscore->myHighscorePlace());
    connect(m_highscore, &Highscore::myHighscorePlaceChanged, m_socialSharing,
            [this] { m_socialSharing->setHighscorePlace(m_highscore->myHighscorePlace()); });
}

HighscoreView::~HighscoreView() = default;

void HighscoreView::createChildren()
{
    m_group = HighscoreGroupRecord::fromMap(data());
    // An id of 0 marks a fixed ranking. Its code row and opt-out button stay hidden, as both flags
    // keep their initial false.
    if (m_group.id != 0) {
        m_highscore->setCompetiton(m_group.isCompetition);
        m_highscore->setIsPlayable(m_group.isPlayable);
        m_highscore->setOwn(m_group.id == OWN_GAMES_ID);
        m_title = m_group.title;
        m_optOutVisible = m_group.id != OWN_GAMES_ID;
        m_codeRowVisible = !m_group.code.isEmpty();
    } else {
        const QStringList bestGames{ModelLocator::BEST_GAMES_TITLE, ModelLocator::BEST_GAMES_7_DAYS_TITLE,
                                    ModelLocator::BEST_GAMES_24_HOURS_TITLE};
        // The title also serves as the key by which open chooses the load, so an unknown one is
        // replaced by the public title and leads to the public ranking.
        m_title = bestGames.contains(m_group.title) ? m_group.title : ModelLocator::PUBLIC_HIGHSCORE_TITLE;
        m_group.code.clear(); // the fixed rankings show no code
    }
    m_socialSharing->build();
    m_socialSharing->setTitle(m_title);
    m_socialSharing->setCode(m_group.code);
    emit contentChanged();
}

double HighscoreView::codeTopInset() const
{
    const QString alpha = loader()->getValue(QStringLiteral("highscoreFillAlpha"));
    return !alpha.isNull() && alpha.toDouble() == 0 ? 2.5 * model()->dpiFactor() : 0;
}

bool HighscoreView::isOwner() const
{
    // Without the first test, a group with no creator would count as the player's own whenever the
    // model's uid is empty too.
    return !m_group.quizUid.isEmpty() && m_group.quizUid == model()->uid();
}

bool HighscoreView::notPopBack() const
{
    if (m_group.notPopBack)
        return true;
    // The list is held in a local because sameGroup returns a pointer into it.
    const QList<HighscoreGroupRecord> list = model()->highscoreGroupsList();
    const HighscoreGroupRecord *listed = sameGroup(list, m_group);
    return listed && listed->notPopBack;
}

void HighscoreView::viewShown()
{
    if (m_opened)
        return;
    // The flag is set before the conditions are tested, so later shows return at once whether or
    // not this one loads.
    m_opened = true;
    if (model()->updateDone() && !m_highscore->highscoreAvailable())
        open();
}

void HighscoreView::open()
{
    // The own games have the id -2 and so pass this test too; they are told apart inside. An id of
    // 7 loads the ranking of group 7.
    if (m_group.id != 0) {
        if (m_group.id == OWN_GAMES_ID)
            m_highscore->loadOwnHighscores();
        else
            m_highscore->loadHighscores(m_group.id);
        return;
    }
    if (m_title == ModelLocator::BEST_GAMES_TITLE)
        m_highscore->loadBestGames();
    else if (m_title == ModelLocator::BEST_GAMES_7_DAYS_TITLE)
        m_highscore->loadBestGames7Days();
    else if (m_title == ModelLocator::BEST_GAMES_24_HOURS_TITLE)
        m_highscore->loadBestGames24Hours();
    else
        m_highscore->loadHighscores();
}

void HighscoreView::onCopyCode()
{
    // While a notice is still there, another tap is ignored. m_notice is a QPointer and turns null
    // by itself once the dialog is destroyed, which allows the next copy.
    if (m_group.code.isEmpty() || m_notice || !navigator())
        return;
    model()->playPopSound();
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_group.code);
    auto *notice = new AlertMsg(this);
    notice->setTitle(QStringLiteral("Code"));
    notice->setMessage(QStringLiteral("Code wurde kopiert"));
    notice->setButtonVisible(false);
    notice->open(navigator());
    m_notice = notice;
    // The fade object is shared by all notices and ends at 0, so it is set back to full before the
    // new notice listens to it.
    m_noticeFade->setOpacity(1);
    // The notice is the context of both connections, so they end with it, while m_noticeFade lives
    // on for the next one.
    connect(m_noticeFade, &ClockFade::opacityChanged, notice, [this, notice] { notice->setOpacity(m_noticeFade->opacity()); });
    connect(m_noticeFade, &ClockFade::finished, notice, &AlertMsg::close);
    // The notice stands at full opacity for 500 ms, then fades for 3000 ms; the end of the fade
    // closes it after about 3.5 seconds.
    platform().clock().singleShot(NOTICE_DELAY_MS, notice, [this] { m_noticeFade->start(1, 0, NOTICE_FADE_MS); });
}

void HighscoreView::onOptOut()
{
    if (!m_optOutVisible || !navigator())
        return;
    model()->playClickSound();
    // Owner and member differ in the wording only; "Ja" runs the same optOut for both.
    const bool owner = isOwner();
    auto *confirm = new ConfirmMsg(this);
    confirm->setTitle(owner ? QStringLiteral("Inhaber der Gruppe - Gruppe löschen") : QStringLiteral("Teilnehmer der Gruppe - austreten"));
    confirm->setMessage(owner ? QStringLiteral("Möchten Sie die Gruppe wirklich löschen? Die Gruppe wird für andere Spieler nicht mehr spielbar sein!")
                              : QStringLiteral("Möchten Sie wirklich aus der Gruppe austreten? Ihre Spielstände werden aus der Gruppe gelöscht!"));
    confirm->setOkLabel(QStringLiteral("Ja"));
    confirm->setCancelLabel(QStringLiteral("Nein"));
    ModelLocator *model = this->model();
    confirm->setOkCallback([this, model](ConfirmMsg *dialog) {
        model->playPopSound();
        dialog->close();
        optOut();
    });
    confirm->setCancelCallback([model](ConfirmMsg *dialog) {
        model->playPopSound();
        dialog->close();
    });
    confirm->open(navigator());
}

void HighscoreView::optOut()
{
    if (m_groups)
        return; // an opt-out is on its way
    // One client for the opt-out and the reload after it; it goes with the screen, and so do its answers.
    m_groups = new HighscoreGroupHelper(*model(), *loader(), this);
    const QString uid = model()->uid();
    // The requests run one after the other: the group list is reloaded once the opt-out has
    // succeeded, and the screen is left once the reload has. On success m_groups stays set, which
    // keeps a second opt-out from starting.
    m_groups->optOut(uid, m_group.id,
                     whileShown([this, uid](const QVariant &) {
                         m_groups->loadAllHighscoreGroupsForUid(uid, whileShown([this](const auto &) { leave(); }),
                                                                whileShown([this] { m_groups->deleteLater(); m_groups = nullptr; }));
                     }),
                     whileShown([this] {
                         // Clearing the pointer lets the player try again after a failure.
                         // deleteLater is used because this runs inside a callback given to the
                         // helper itself.
                         m_groups->deleteLater();
                         m_groups = nullptr;
                     }));
}

void HighscoreView::leave()
{
    if (m_leaving || !navigator())
        return;
    // From here on onBackButton swallows back presses, so none can take away a second screen.
    m_leaving = true;
    if (notPopBack())
        navigator()->popToFirstView();
    else
        navigator()->popView();
}

void HighscoreView::onNewGame()
{
    if (!m_group.isPlayable)
        return;
    model()->playClickSound();
    checkIfAdMustBeShown(whileShown([this] {
        // A ranking without an id is stored as -1, while group 7 is stored as 7. The database, if
        // there is one, and the model get the same value.
        const int groupId = m_group.id != 0 ? m_group.id : -1;
        if (LocalDatabase *database = loader()->database())
            database->updateLastHighscoreGroup(groupId);
        model()->setLastUsedHighscoreGroupId(groupId);
        // The old game is reset before a question is started; if none can be started, the error is
        // reported and this screen stays.
        model()->resetGame();
        if (!model()->startQuestion()) {
            reportGameError();
            return;
        }
        platform().clock().nextFrame(this, whileShown([this] {
            // The navigator is tested again because a frame has passed since the tap.
            if (navigator())
                navigator()->pushView(QStringLiteral("GameView"));
        }));
    }));
}

void HighscoreView::onBackButton(QObject *event)
{
    if (m_leaving) {
        if (event)
            event->setProperty("accepted", true);
        return;
    }
    if (!notPopBack()) {
        AbstractView::onBackButton(event);
        return;
    }
    if (event)
        event->setProperty("accepted", true);
    // The event has been accepted by now, so the press is used up even without a navigator.
    if (!navigator())
        return;
    m_leaving = true;
    model()->playPopSound();
    // The pointer is fetched before the pop, so that the push need not ask a screen that has just
    // been removed.
    ViewNavigator *navigator = this->navigator();
    // Popping first puts the group selection directly above the first screen, so one step back
    // from there leads to that screen.
    navigator->popToFirstView();
    navigator->pushView(GROUP_SELECTION);
}

void HighscoreView::retire()
{
    // The loads in open are started without whileShown callbacks, so they are cancelled explicitly
    // here.
    m_highscore->cancel();
}
