#pragma once

#include "AbstractView.h"

#include <QList>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

class ClockFade;
class HighscoreGroupListEntry;

// The entry to every ranking: the model's list of groups and fixed rankings plus the player's own games,
// in three sections (competition groups and fixed rankings, own groups, own games), each line opening
// the highscore screen of its entry; and the ways to create and to join a group. The lines are built
// once, from the model's list as it is when the screen is built, which happens again on every return.
class HighscoreGroupSelectView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_MOC_INCLUDE("component/HighscoreGroupListEntry.h")
    Q_PROPERTY(QQmlListProperty<HighscoreGroupListEntry> competitionContent READ competitionContentProperty CONSTANT)
    Q_PROPERTY(QQmlListProperty<HighscoreGroupListEntry> ownGroupsContent READ ownGroupsContentProperty CONSTANT)
    Q_PROPERTY(QQmlListProperty<HighscoreGroupListEntry> ownContent READ ownContentProperty CONSTANT)
    Q_PROPERTY(bool emptyOwnGroupsMessageVisible READ emptyOwnGroupsMessageVisible CONSTANT)
    Q_PROPERTY(bool listVisible READ listVisible NOTIFY listChanged)
    Q_PROPERTY(double listOpacity READ listOpacity NOTIFY listChanged)
public:
    static constexpr int OWN_GAMES_ID = -2;
    static inline const QString OWN_GAMES_TITLE = QStringLiteral("Meine Spielstände");
    static constexpr qint64 FADE_IN_MS = 250;

    explicit HighscoreGroupSelectView(const ViewContext &context, QObject *parent = nullptr);

    QList<HighscoreGroupListEntry *> competitionContent() const { return m_competition; }
    QQmlListProperty<HighscoreGroupListEntry> competitionContentProperty() { return {this, &m_competition}; }
    QList<HighscoreGroupListEntry *> ownGroupsContent() const { return m_ownGroups; }
    QQmlListProperty<HighscoreGroupListEntry> ownGroupsContentProperty() { return {this, &m_ownGroups}; }
    QList<HighscoreGroupListEntry *> ownContent() const { return m_own; }
    QQmlListProperty<HighscoreGroupListEntry> ownContentProperty() { return {this, &m_own}; }
    // Exactly when no line went to the own groups section (also when nothing was built).
    bool emptyOwnGroupsMessageVisible() const { return m_ownGroups.isEmpty(); }
    // The list is hidden until its fade-in starts on the frame after it was built; it stays hidden when
    // the model's list was empty.
    bool listVisible() const { return m_listVisible; }
    double listOpacity() const;

    // Create and join: the click sound, then the create or the join screen (without data). event, when
    // given, is marked accepted so that nothing beneath takes the tap.
    Q_INVOKABLE void onCreate(QObject *event = nullptr);
    Q_INVOKABLE void onJoin(QObject *event = nullptr);

signals:
    void listChanged();

protected:
    void createChildren() override;

private:
    void build();
    void onEntry(const HighscoreGroupListEntry *entry);
    void push(const QString &name, const QVariantMap &data = {});

    QList<HighscoreGroupListEntry *> m_competition;
    QList<HighscoreGroupListEntry *> m_ownGroups;
    QList<HighscoreGroupListEntry *> m_own;
    ClockFade *m_fade;
    bool m_listVisible = false;
};
