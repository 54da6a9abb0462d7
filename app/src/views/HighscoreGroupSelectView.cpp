/*
 * Builds the lines of the ranking selection and sends each tap on to another screen.
 * createChildren sorts the model's groups, plus one made-up record for the own games, into three
 * lists by the section each entry reports. The lists are complete before the next frame makes them
 * visible and starts the fade. Taps on a line and both buttons end in push, which does nothing
 * without a navigator.
 */
#include "HighscoreGroupSelectView.h"

#include "component/HighscoreGroupListEntry.h"
#include "data/ModelLocator.h"
#include "platform/ClockFade.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"

HighscoreGroupSelectView::HighscoreGroupSelectView(const ViewContext &context, QObject *parent)
    : AbstractView(context, parent)
    , m_fade(new ClockFade(context.platform.clock(), 0, this))
{
    connect(m_fade, &ClockFade::opacityChanged, this, &HighscoreGroupSelectView::listChanged);
}

double HighscoreGroupSelectView::listOpacity() const
{
    return m_fade->opacity();
}

void HighscoreGroupSelectView::createChildren()
{
    build();
}

void HighscoreGroupSelectView::build()
{
    QList<HighscoreGroupRecord> groups = model()->highscoreGroupsList();
    // This comes before the own games are added, so an empty model list leaves that line out too
    // and no fade is started.
    if (groups.isEmpty())
        return;
    HighscoreGroupRecord ownGames;
    ownGames.id = OWN_GAMES_ID;
    ownGames.title = OWN_GAMES_TITLE;
    groups.append(ownGames);
    for (const HighscoreGroupRecord &group : std::as_const(groups)) {
        auto *entry = new HighscoreGroupListEntry(group, this);
        connect(entry, &HighscoreGroupListEntry::tapped, this, [this, entry] { onEntry(entry); });
        switch (entry->section()) {
        case HighscoreGroupListEntry::Section::Competition:
            m_competition.append(entry);
            break;
        case HighscoreGroupListEntry::Section::OwnGroups:
            m_ownGroups.append(entry);
            break;
        case HighscoreGroupListEntry::Section::Own:
            m_own.append(entry);
            break;
        }
    }
    platform().clock().nextFrame(this, whileShown([this] {
        // Visibility is switched on while the opacity is still 0, so the list does not flash up
        // before it fades to 1 over 250 ms.
        m_listVisible = true;
        emit listChanged();
        m_fade->start(0, 1, FADE_IN_MS);
    }));
}

void HighscoreGroupSelectView::onEntry(const HighscoreGroupListEntry *entry)
{
    model()->playClickSound();
    // The record travels as a map; HighscoreView reads it back with HighscoreGroupRecord::fromMap.
    push(QStringLiteral("HighscoreView"), entry->highscoreGroup().toMap());
}

void HighscoreGroupSelectView::onCreate(QObject *event)
{
    if (event)
        event->setProperty("accepted", true);
    model()->playClickSound();
    push(QStringLiteral("CreateGroupView"));
}

void HighscoreGroupSelectView::onJoin(QObject *event)
{
    if (event)
        event->setProperty("accepted", true);
    model()->playClickSound();
    push(QStringLiteral("JoinGroupView"));
}

void HighscoreGroupSelectView::push(const QString &name, const QVariantMap &data)
{
    if (navigator())
        navigator()->pushView(name, data);
}
