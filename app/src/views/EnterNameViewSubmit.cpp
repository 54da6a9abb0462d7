// The name entry's submission: checks, uid, the online or local save, the answer handlers and the
// retry dialog.
#include "EnterNameView.h"

#include "component/ConfirmMsg.h"
#include "component/DropDownList.h"
#include "component/OrvoInput.h"
#include "component/ShakeEffect.h"
#include "data/ModelLocator.h"
#include "platform/RatingPrompt.h"
#include "platform/ViewNavigator.h"
#include "util/BackendClients.h"
#include "util/HighscoreHelper.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/UIDHelper.h"
#include "util/UnsentScores.h"

#include <algorithm>

// Blanks and punctuation alone do not count: "Kim 7" passes, while "..." or an empty text gives
// false because any_of finds no letter or digit.
bool EnterNameView::acceptableName(const QString &name) const
{
    if (m_username->isEmptyEntry())
        return false;
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Serves the OK button as well as the retry dialog, so each attempt reads and checks the fields
// afresh. The name reaches the model before the address is checked and stays there even when the
// address is refused.
void EnterNameView::submit()
{
    const QString name = m_username->text();
    if (!acceptableName(name)) {
        m_usernameShake->shake();
        return;
    }
    ModelLocator *model = this->model();
    model->playClickSound();
    model->setUsername(name);
    const QString address = m_email->text();
    // A shown but empty address field does not stop the submission; the model then keeps the
    // address it already has.
    if (emailVisible() && !address.isEmpty() && !m_email->isEmptyEntry()) {
        if (!UIDHelper::isValidEmail(address)) {
            m_emailShake->shake();
            return;
        }
        model->setEmail(address);
    }
    // Off while an answer is awaited. nameTaken(), emailRefused() and the cancel button of the
    // retry dialog switch it on again.
    setOkEnabled(false);
    if (!loader()->getBooleanValue(QStringLiteral("rankingEnabled"))) {
        saveLocally(name);
        return;
    }
    if (model->uid().isEmpty())
        fetchUidThenSend();
    else
        send();
}

// Needs no answer handlers: the helper is a temporary that lives for one statement, and neither
// m_sent nor the queue of unsent scores is touched.
void EnterNameView::saveLocally(const QString &name)
{
    HighscoreHelper(*model(), *loader()).addHighscore(name, model()->points());
    if (LocalDatabase *database = loader()->database())
        database->saveUid(QString(), name);
    if (navigator())
        navigator()->popToFirstView();
}

void EnterNameView::fetchUidThenSend()
{
    m_inFlight = true;
    // Filled here already, because a failed uid request goes to failed() without send() having
    // run, and queueScore() takes name, address and group from m_sent.
    m_sent = {model()->username(), model()->email(), submissionGroup()};
    // The uid is the installation's, whether or not the screen is still there to use it.
    context().backends.fetchUidIntoModel(whileShown([this] { send(); }), whileShown([this] { failed(); }));
}

void EnterNameView::send()
{
    ModelLocator *model = this->model();
    m_inFlight = true;
    // Taken again from the model, since this may be reached without fetchUidThenSend(). The
    // request below and a later queueScore() thus use the same values, whatever the fields hold by
    // then.
    m_sent = {model->username(), model->email(), submissionGroup()};
    if (m_helper)
        m_helper->deleteLater();
    // The client goes with the screen at the latest; its answers reach the screen only while it is shown.
    auto *helper = new HighscoreHelper(*model, *loader(), this);
    m_helper = helper;
    // The handlers are set before saveHighscore() starts the request, so that no answer can arrive
    // without its handler.
    helper->uniqueNameHandler = whileShown([this] { nameTaken(); });
    helper->inxmailErrorHandler = whileShown([this] { emailRefused(); });
    helper->inxmailSuccessHandler = whileShown([this] { registered(); });
    helper->saveHighscore(model->points(), model->uid(), m_sent.name, whileShown([this](const QVariant &) { saved(); }),
                          whileShown([this] { failed(); }), m_sent.email, m_sent.group, model->submissionKey());
    // Does not wait for the answer, so the chosen group is remembered even if the submission
    // fails.
    rememberGroup();
}

// With no entry or a single one the score is sent without a group; from two entries on the
// selected one goes along.
std::optional<HighscoreGroupRecord> EnterNameView::submissionGroup() const
{
    if (m_dropDown->count() <= 1)
        return std::nullopt;
    return selectedGroup();
}

void EnterNameView::rememberGroup()
{
    const std::optional<HighscoreGroupRecord> group = selectedGroup();
    // -1 stands for both "nothing selected" and "a group without an id"; a group with id 7 is
    // stored as 7.
    const int id = group && group->hasId() ? group->id : -1;
    if (LocalDatabase *database = loader()->database())
        database->updateLastHighscoreGroup(id);
    model()->setLastUsedHighscoreGroupId(id);
    // One significant event per finished game, however often its submission is tried again.
    if (!m_eventCounted) {
        m_eventCounted = true;
        context().ratingPrompt.userDidSignificantEvent(navigator());
    }
}

// Filed under the submission key, the same key with which saved() and registered() take the entry
// out again.
void EnterNameView::queueScore()
{
    m_queued = true;
    UnsentScores(*loader()).queueUnsent(model()->submissionKey(), model()->points(), m_sent.name, m_sent.email, m_sent.group);
}

void EnterNameView::saved()
{
    m_inFlight = false;
    if (m_queued) {
        m_queued = false;
        UnsentScores(*loader()).removeQueued(model()->submissionKey());
    }
    // Deleted later and not at once, because this method runs from a callback that was handed to
    // this very helper.
    if (m_helper)
        m_helper->deleteLater();
    // Asks selectedGroup() and not submissionGroup(): a group that is the only entry was not sent,
    // but its ranking can still be opened.
    const std::optional<HighscoreGroupRecord> group = selectedGroup();
    if (!group) {
        leave(); // no ranking to show
        return;
    }
    if (!navigator())
        return;
    // The flag goes on the group's record in the model's list, which the highscore screen reads.
    QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
    // Starts as a copy of the selection, so there is a record to show even when no entry of the
    // list matches.
    HighscoreGroupRecord shown = *group;
    for (HighscoreGroupRecord &listed : groups) {
        if (listed.isSameGroup(*group)) {
            listed.notPopBack = true;
            shown = listed;
            break;
        }
    }
    shown.notPopBack = true;
    // The loop changed a local copy of the list; without this call the flag would not reach the
    // model.
    model()->setHighscoreGroupsList(groups);
    navigator()->pushView(QStringLiteral("HighscoreView"), shown.toMap());
}

void EnterNameView::failed()
{
    m_inFlight = false;
    queueScore();
    askAgain();
}

void EnterNameView::askAgain()
{
    // Keeps to one dialog: m_retry becomes null by itself when the dialog object is destroyed.
    if (m_retry || !navigator())
        return;
    auto *dialog = new ConfirmMsg(this);
    dialog->setTitle(ERROR_TITLE);
    dialog->setMessage(ERROR_MESSAGE);
    dialog->setOkLabel(RETRY_LABEL);
    dialog->setCancelLabel(GIVE_UP_LABEL);
    // Trying again goes through submit(), so a changed name or address counts and a uid that is
    // still lacking is requested again.
    dialog->setOkCallback([this](ConfirmMsg *msg) {
        msg->close();
        submit();
    });
    dialog->setCancelCallback([this](ConfirmMsg *msg) {
        model()->playPopSound();
        msg->close();
        setOkEnabled(true);
    });
    m_retry = dialog;
    dialog->open(navigator());
}

void EnterNameView::nameTaken()
{
    m_inFlight = false;
    showMessage(NAME_TAKEN_MESSAGE, ALERT_COLOR);
    ModelLocator *model = this->model();
    // "Alexandra99" with the number 42 becomes "Alexandra42": nine characters are kept and at most
    // three digits follow. A shorter name is kept whole.
    const QString proposal = model->username().left(PROPOSAL_PREFIX) + QString::number(model->generateRandomNumber(0, PROPOSAL_MAX_NUMBER));
    model->setUsername(proposal);
    // The field must show the proposal too, because submit() takes the name from the field and
    // overwrites the model's.
    m_username->setText(proposal);
    setOkEnabled(true);
}

void EnterNameView::emailRefused()
{
    m_inFlight = false;
    showMessage(EMAIL_REFUSED_MESSAGE, ALERT_COLOR);
    setOkEnabled(true);
}

void EnterNameView::registered()
{
    m_inFlight = false;
    if (m_queued) {
        m_queued = false;
        UnsentScores(*loader()).removeQueued(model()->submissionKey());
    }
    // Set before buttonsChanged is emitted, since infoButtonVisible() depends on it. Both button
    // flags are written directly so that one signal covers all three properties.
    m_registered = true;
    showMessage(model()->alreadyRegisteredForCompetiton() ? ALREADY_REGISTERED_MESSAGE : REGISTERED_MESSAGE, DEFAULT_COLOR);
    m_okEnabled = false;
    m_cancelEnabled = false;
    emit buttonsChanged();
    if (LocalDatabase *database = loader()->database())
        database->updateRegisteredForCompetition(model()->uid());
}
