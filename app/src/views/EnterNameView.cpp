#include "EnterNameView.h"

#include "component/ConfirmMsg.h"
#include "component/DropDownList.h"
#include "component/OrvoInput.h"
#include "component/ShakeEffect.h"
#include "data/ModelLocator.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"

#include <QUrl>

// The components are children of the screen: they are deleted with it, and leaveStack finds the
// timers and pop-ups below them.
EnterNameView::EnterNameView(const ViewContext &context)
    : AbstractView(context)
    , m_username(new OrvoInput(this))
    , m_email(new OrvoInput(this))
    , m_dropDown(new DropDownList(*loader(), this))
    , m_usernameShake(new ShakeEffect(platform().clock(), this))
    , m_emailShake(new ShakeEffect(platform().clock(), this))
    , m_socialSharing(new SocialSharing(*model(), *loader(), platform(), this))
{
    m_username->setPlaceholder(USERNAME_PLACEHOLDER);
    m_email->setPlaceholder(ALWAYS_EMAIL_PLACEHOLDER);
    m_email->setType(OrvoInput::EMAIL);
    connect(m_dropDown, &DropDownList::picked, this, &EnterNameView::groupChanged);
}

EnterNameView::~EnterNameView() = default;

void EnterNameView::createChildren()
{
    // Read before groupChanged, which chooses the opening message by it; QML treats the value as
    // constant.
    m_always = loader()->getBooleanValue(QStringLiteral("alwaysRequestEmailEnabled"));
    // The stored name and address, so that a player who has entered them once need not type them again.
    m_username->setText(model()->username());
    m_email->setText(model()->email());
    fillDropDown();
    // A preselected competition group explains at once why the address is asked for.
    groupChanged();
    watchKeyboard();
    m_socialSharing->build();
}

void EnterNameView::fillDropDown()
{
    QVariantList items;
    // An index into the filtered list, not the model's. It is taken before the group is appended:
    // with A not playable, then B and C, and C last used, it becomes 1. Without a match the first
    // entry is selected.
    int preselected = 0;
    const int lastUsed = model()->lastUsedHighscoreGroupId();
    for (const HighscoreGroupRecord &group : model()->highscoreGroupsList()) {
        if (!group.isPlayable)
            continue;
        // Only a group of the service can match: -1 (the public ranking) and 0 (none yet) never do.
        if (group.hasId() && group.id == lastUsed)
            preselected = int(items.size());
        items.append(QVariant::fromValue(group));
    }
    m_dropDown->setItems(items);
    m_dropDown->setSelectedIndex(preselected);
}

std::optional<HighscoreGroupRecord> EnterNameView::selectedGroup() const
{
    const QVariant item = m_dropDown->selectedItem();
    // An invalid item would convert to a default record; nullopt keeps an empty list
    // distinguishable from a group.
    if (!item.isValid())
        return std::nullopt;
    return item.value<HighscoreGroupRecord>();
}

// Replaces whatever message is showing, so picking a group also clears an earlier alert and its
// colour.
void EnterNameView::groupChanged()
{
    const std::optional<HighscoreGroupRecord> group = selectedGroup();
    setCompetition(group && group->isCompetition);
    if (m_competition) {
        showMessage(COMPETITION_MESSAGE, DEFAULT_COLOR);
        m_email->setPlaceholder(COMPETITION_EMAIL_PLACEHOLDER);
    } else {
        showMessage(m_always ? WITH_MAIL_MESSAGE : DEFAULT_MESSAGE, DEFAULT_COLOR);
        m_email->setPlaceholder(ALWAYS_EMAIL_PLACEHOLDER);
    }
}

void EnterNameView::setCompetition(bool competition)
{
    if (m_competition == competition)
        return;
    m_competition = competition;
    // emailVisible is notified by this signal as well, so the address field appears or disappears
    // with it.
    emit competitionChanged();
    emit buttonsChanged(); // the info button
}

void EnterNameView::showMessage(const QString &text, const QColor &color)
{
    if (m_message == text && m_messageColor == color)
        return;
    // Text and colour share one signal, so both are stored before it is emitted.
    m_message = text;
    m_messageColor = color;
    emit messageChanged();
}

void EnterNameView::setOkEnabled(bool enabled)
{
    if (m_okEnabled == enabled)
        return;
    m_okEnabled = enabled;
    emit buttonsChanged();
}

void EnterNameView::setOkButtonArea(const QRectF &area)
{
    if (m_okButtonArea == area)
        return;
    m_okButtonArea = area;
    emit okButtonAreaChanged();
    // OK may have moved under an open keyboard (a longer message above it): the screen follows.
    updateShift();
}

void EnterNameView::updateShift()
{
    const double shift = m_keyboardTop ? SoftKeyboard::shiftFor(m_okButtonArea.y(), m_okButtonArea.height(), *m_keyboardTop) : 0;
    if (m_shift == shift)
        return;
    m_shift = shift;
    emit shiftChanged();
}

void EnterNameView::watchKeyboard()
{
    SoftKeyboard &keyboard = platform().keyboard();
    keyboard.watch(m_username);
    keyboard.watch(m_email);
    connect(&keyboard, &SoftKeyboard::opened, this, [this](QObject *field, double keyboardTop) {
        if (field != m_username && field != m_email)
            return;
        m_keyboardTop = keyboardTop;
        updateShift();
    });
    connect(&keyboard, &SoftKeyboard::closed, this, [this](QObject *field) {
        if (field != m_username && field != m_email)
            return;
        m_keyboardTop.reset();
        updateShift();
    });
}

void EnterNameView::onOk()
{
    if (!m_okEnabled)
        return;
    submit();
}

void EnterNameView::onCancel(QObject *event)
{
    // Accepted even while cancelling is disabled, so that the tap does not reach another handler.
    if (event)
        event->setProperty("accepted", true);
    if (!m_cancelEnabled)
        return;
    leave();
}

// Replaces the base's pop altogether: the way out is a new home screen, and hasLeft() stays false
// here.
void EnterNameView::onBackButton(QObject *event)
{
    if (event)
        event->setProperty("accepted", true);
    leave();
}

void EnterNameView::leave()
{
    if (m_leaving || !navigator())
        return;
    // Set before the advertising check, whose answer may take a while; further taps in that time
    // neither sound nor push a second home screen.
    m_leaving = true;
    model()->playPopSound();
    // The base guards its database answers but not the continuation run after an overlay's fade,
    // so it is wrapped here. The navigator is tested again because this may run much later.
    checkIfAdMustBeShown(whileShown([this] {
        if (navigator())
            navigator()->pushView(QStringLiteral("HomeView"));
    }));
}

void EnterNameView::onInfo()
{
    if (!infoButtonVisible())
        return;
    model()->playClickSound();
    // Without an address nothing opens, although the click has sounded.
    const QString address = loader()->getValue(QStringLiteral("competitionInfoUrl"));
    if (!address.isEmpty())
        platform().urls().open(QUrl(address));
}

// Runs after leaveStack has marked the screen as retired, so an answer wrapped by whileShown that
// comes later is dropped; the score has to be queued here.
void EnterNameView::retire()
{
    // A request cut short by leaving may have been saved or not: the queue sends it again under the
    // same key, which the back end counts once.
    if (m_inFlight)
        queueScore();
    if (m_retry)
        m_retry->close();
    // Not deleted here: leaving may come from within one of its answers.
    if (m_helper)
        m_helper->deleteLater();
}
