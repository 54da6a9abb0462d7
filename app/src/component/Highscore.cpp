/*
 * Turns one ranking request at a time into panel states for QML. The load functions all go through
 * load(), which hides everything and starts a helper; its answer ends in displayHighscore() or
 * showError(). Rows and the empty text appear one frame later, through the clock. The counter
 * m_request ties these steps together: each start, answer or cancel raises it, and a callback
 * holding an older number does nothing.
 */
#include "Highscore.h"

#include "HighscoreRows.h"
#include "data/HighscoreEntry.h"
#include "data/ModelLocator.h"
#include "platform/ClockFade.h"
#include "platform/Platform.h"
#include "util/HighscoreHelper.h"
#include "util/PropertyFileLoader.h"

#include <QPointer>

namespace {
const QString NOT_RELEASED = QStringLiteral("Diese Gruppe ist noch nicht freigegeben.");
const QString COMPETITION_EMPTY = QStringLiteral("Diese Gewinnspiel-Gruppe ist noch leer. Seien Sie der Erste, der Punkte erspielt.");
const QString OWN_EMPTY = QStringLiteral("Sie haben noch kein Spiel in die Highscore eingetragen! ");
const QString OTHER_EMPTY = QStringLiteral("In dieser Rangliste gibt es noch keine Einträge.");
const QString NO_CONNECTION = QStringLiteral(
    "Keine Verbindung zum Highscore. Bitte prüfen Sie Ihre Internetverbindung und öffnen Sie die Rangliste noch einmal.");
} // namespace

Highscore::Highscore(ModelLocator &model, PropertyFileLoader &loader, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_loader(loader)
    , m_platform(platform)
    , m_rows(new HighscoreRows(this))
    , m_fade(new ClockFade(platform.clock(), 0, this))
{
    connect(m_fade, &ClockFade::opacityChanged, this, &Highscore::rowsOpacityChanged);
    m_emptyMessage = OTHER_EMPTY;
}

Highscore::~Highscore() = default;

double Highscore::rowsOpacity() const
{
    return m_fade->opacity();
}

QString Highscore::errorMessage() const
{
    return NO_CONNECTION;
}

void Highscore::setCompetiton(bool competiton)
{
    if (m_competiton == competiton)
        return;
    m_competiton = competiton;
    emit competitonChanged();
}

void Highscore::setIsPlayable(bool playable)
{
    if (m_isPlayable == playable)
        return;
    m_isPlayable = playable;
    emit isPlayableChanged();
}

void Highscore::setOwn(bool own)
{
    if (m_own == own)
        return;
    m_own = own;
    emit ownChanged();
}

void Highscore::loadHighscores(const QVariant &groupId)
{
    // With online ranking off, the answer is treated as the local table, in which no own place is
    // looked for.
    const bool local = !m_loader.getBooleanValue(QStringLiteral("rankingEnabled"));
    load(local, [groupId](HighscoreHelper &helper, auto success, auto error) { helper.getHighscores(success, error, groupId); });
}

void Highscore::loadOwnHighscores()
{
    // Passed as not local whatever rankingEnabled says, so rows marked self count for
    // myHighscorePlace.
    load(false, [](HighscoreHelper &helper, auto success, auto error) { helper.getOwnHighscores(success, error); });
}

void Highscore::loadBestGames()
{
    load(false, [uid = m_model.uid()](HighscoreHelper &helper, auto success, auto error) { helper.getBestGames(uid, success, error); });
}

void Highscore::loadBestGames7Days()
{
    load(false, [uid = m_model.uid()](HighscoreHelper &helper, auto success, auto error) { helper.getBestGames7Days(uid, success, error); });
}

void Highscore::loadBestGames24Hours()
{
    load(false, [uid = m_model.uid()](HighscoreHelper &helper, auto success, auto error) { helper.getBestGames24Hours(uid, success, error); });
}

void Highscore::load(bool local, const Request &request)
{
    cancel();
    m_fade->setOpacity(0);
    // Only the panels are reset here: highscoreAvailable, myHighscorePlace and the hidden rows
    // keep the previous ranking's values until the answer comes.
    setPanels(false, false, false, true);
    m_helper = new HighscoreHelper(m_model, m_loader, this);
    const quint64 id = ++m_request;
    // The local table answers through the database, not through the helper: the answer checks that it
    // is still the one awaited.
    auto awaited = [self = QPointer<Highscore>(this), id] { return self && self->m_request == id; };
    request(
        *m_helper,
        [this, awaited, local](const QVariant &rows) {
            if (awaited())
                displayHighscore(rows, local);
        },
        [this, awaited] {
            if (awaited())
                showError();
        });
}

void Highscore::cancel()
{
    // Raised even when no helper is running, since a callback waiting for the next frame must
    // lapse too. The panels stay as they are; load(), displayHighscore() and showError() set them
    // afterwards.
    ++m_request;
    if (m_helper)
        m_helper->deleteLater();
    m_helper = nullptr;
}

void Highscore::displayHighscore(const QVariant &rows, bool local)
{
    // Must come before the frame callbacks below capture m_request, or they would hold an outdated
    // number and never act.
    cancel();
    const QList<HighscoreEntry> entries = HighscoreEntry::fromList(rows);
    if (entries.isEmpty()) {
        m_rows->clear();
        m_fade->setOpacity(0);
        setMyHighscorePlace(-1);
        setHighscoreAvailable(false);
        // Chosen when the answer arrives: competiton, isPlayable and own must be set by then, as
        // changing them later does not alter the message shown.
        setEmptyMessage(chooseEmptyMessage());
        // The panel opens before its text, which follows on the next frame. If the text already
        // shows from an earlier empty answer, setPanels() keeps it and the callback has nothing to
        // do.
        setPanels(false, true, false, false);
        m_platform.clock().nextFrame(this, [this, id = m_request] {
            if (id != m_request || !m_emptyVisible || m_emptyTextVisible)
                return;
            m_emptyTextVisible = true;
            emit panelsChanged();
        });
        return;
    }
    m_rows->setRows(entries, local);
    // The place is the entry's own index, not its position in the list. No break: with self
    // entries of index 3 and then 8, the result is 8.
    int place = -1;
    for (const HighscoreEntry &entry : entries)
        if (entry.self && !local)
            place = entry.index;
    setMyHighscorePlace(place);
    m_fade->setOpacity(0);
    setPanels(false, false, false, false);
    // Signalled after the place is set, so a listener that reads myHighscorePlace here gets the
    // new ranking's value.
    setHighscoreAvailable(true);
    m_platform.clock().nextFrame(this, [this, id = m_request] {
        if (id != m_request)
            return;
        setPanels(true, false, false, false);
        m_fade->start(0, 1, FADE_IN_MS);
    });
}

void Highscore::showError()
{
    cancel();
    // No ranking is shown, so there is no place in it to share.
    setMyHighscorePlace(-1);
    m_fade->setOpacity(0);
    setPanels(false, false, true, false);
    setHighscoreAvailable(true);
}

QString Highscore::chooseEmptyMessage() const
{
    // competiton outranks own, and isPlayable matters only together with competiton.
    if (m_competiton)
        return m_isPlayable ? COMPETITION_EMPTY : NOT_RELEASED;
    if (m_own)
        return OWN_EMPTY;
    return OTHER_EMPTY;
}

void Highscore::setPanels(bool rows, bool empty, bool error, bool loading)
{
    // The text flag can only be kept or cleared here, never switched on; that is left to the frame
    // callback in displayHighscore(). Any call without the empty panel clears it, so the next
    // empty answer starts without text.
    const bool emptyText = empty && m_emptyTextVisible;
    if (m_rowsVisible == rows && m_emptyVisible == empty && m_errorVisible == error && m_loading == loading
        && m_emptyTextVisible == emptyText)
        return;
    // All the flags change before the one signal, so QML never reads a mix of old and new panels.
    m_rowsVisible = rows;
    m_emptyVisible = empty;
    m_emptyTextVisible = emptyText;
    m_errorVisible = error;
    m_loading = loading;
    emit panelsChanged();
}

void Highscore::setHighscoreAvailable(bool available)
{
    if (m_highscoreAvailable == available)
        return;
    m_highscoreAvailable = available;
    emit highscoreAvailableChanged();
}

void Highscore::setMyHighscorePlace(int place)
{
    if (m_myHighscorePlace == place)
        return;
    m_myHighscorePlace = place;
    emit myHighscorePlaceChanged();
}

void Highscore::setEmptyMessage(const QString &message)
{
    if (m_emptyMessage == message)
        return;
    m_emptyMessage = message;
    emit emptyMessageChanged();
}
