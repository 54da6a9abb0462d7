/*
 * Sorts a ranking group into one of three sections by its competition flag and the sign of its id.
 */
#include "HighscoreGroupListEntry.h"

HighscoreGroupListEntry::HighscoreGroupListEntry(const HighscoreGroupRecord &group, QObject *parent)
    : QObject(parent)
    , m_group(group)
{
}

HighscoreGroupListEntry::Section HighscoreGroupListEntry::sectionOf(const HighscoreGroupRecord &group)
{
    // The flag goes first: a competition with id 5 would otherwise pass as an own group.
    if (group.isCompetition || group.id == 0)
        return Section::Competition;
    if (group.id > 0)
        return Section::OwnGroups;
    return Section::Own;
}
