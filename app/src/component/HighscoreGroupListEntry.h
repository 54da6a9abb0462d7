#pragma once

#include "data/HighscoreGroupRecord.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One tappable line of the group selection: holds its group (or fixed ranking) and shows its title and a
// chevron. A tap is reported through tapped(); the screen that lists the entry decides what it opens.
class HighscoreGroupListEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("entries are built by the group selection")
    Q_PROPERTY(HighscoreGroupRecord highscoreGroup READ highscoreGroup CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    // The three sections of the selection, in the order in which they are shown.
    enum class Section {
        Competition, // competition groups and every entry without id (the fixed rankings)
        OwnGroups,   // groups the player created or joined: an id greater than 0, no competition
        Own,         // the own-games entry
    };

    HighscoreGroupListEntry(const HighscoreGroupRecord &group, QObject *parent = nullptr);

    const HighscoreGroupRecord &highscoreGroup() const { return m_group; }
    QString title() const { return m_group.title; }
    Section section() const { return sectionOf(m_group); }

    // The rules tested in the order of the sections: a competition group, or an entry without id, is a
    // competition entry; then any id above 0; anything else (the own games, id -2) is the own entry.
    static Section sectionOf(const HighscoreGroupRecord &group);

    // The line was tapped (or pressed through the accessibility tree).
    Q_INVOKABLE void tap() { emit tapped(); }

signals:
    void tapped();

private:
    HighscoreGroupRecord m_group;
};
