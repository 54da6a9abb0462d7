#pragma once

#include "AbstractView.h"
#include "component/Highscore.h"
#include "component/SocialSharingHighscore.h"
#include "data/HighscoreGroupRecord.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AlertMsg;
class ClockFade;
class HighscoreGroupHelper;

// The screen of one ranking: a highscore group, the public ranking, one of the three best-games rankings
// or the player's own games. Its data is a group record, as its fields (id, title, code, isCompetition,
// isPlayable, quizUid, notPopBack; HighscoreGroupRecord::toMap); the own games have the id -2, the fixed
// rankings no id.
//
// It loads its ranking once, when shown after the content update has finished. A group with a code shows
// the code and copies it to the clipboard; a group offers leaving it (to its owner: deleting it); a
// playable ranking offers a new game. Back goes one step, or, when the group is marked notPopBack (in the
// data or on the same group in the model's list), through the first screen to the group selection.
class HighscoreView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_PROPERTY(Highscore *highscore READ highscore CONSTANT)
    Q_PROPERTY(SocialSharingHighscore *socialSharing READ socialSharing CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString code READ code NOTIFY contentChanged)
    Q_PROPERTY(bool codeRowVisible READ codeRowVisible NOTIFY contentChanged)
    Q_PROPERTY(bool optOutVisible READ optOutVisible NOTIFY contentChanged)
    Q_PROPERTY(bool newGameButtonVisible READ newGameButtonVisible NOTIFY contentChanged)
    Q_PROPERTY(bool owner READ isOwner NOTIFY contentChanged)
    Q_PROPERTY(double codeTopInset READ codeTopInset CONSTANT)
public:
    static constexpr int OWN_GAMES_ID = -2;
    static constexpr qint64 NOTICE_DELAY_MS = 500;
    static constexpr qint64 NOTICE_FADE_MS = 3000;

    explicit HighscoreView(const ViewContext &context);
    ~HighscoreView() override;

    Highscore *highscore() const { return m_highscore; }
    // The share bar: the ranking's title and code, and the player's place in the list.
    SocialSharingHighscore *socialSharing() const { return m_socialSharing; }
    QString title() const { return m_title; }
    QString code() const { return m_group.code; }
    bool codeRowVisible() const { return m_codeRowVisible; }
    bool optOutVisible() const { return m_optOutVisible; }
    bool newGameButtonVisible() const { return m_group.isPlayable; }
    // The player created the group: leaving it deletes it.
    bool isOwner() const;
    // Space above the code row: 2.5 × the DPI factor when the property highscoreFillAlpha is 0.
    double codeTopInset() const;
    const HighscoreGroupRecord &group() const { return m_group; }
    // Whether back and leaving the group go through the first screen.
    bool notPopBack() const;

    void viewShown() override;

    // Puts the code on the clipboard and shows the notice "Code wurde kopiert", which fades out.
    Q_INVOKABLE void onCopyCode();
    // Asks whether to leave (or, for the owner, delete) the group.
    Q_INVOKABLE void onOptOut();
    Q_INVOKABLE void onNewGame();
    Q_INVOKABLE void onBackButton(QObject *event = nullptr) override;

signals:
    void contentChanged();

protected:
    void createChildren() override;
    void retire() override;

private:
    void open();
    void optOut();
    void leave();

    HighscoreGroupRecord m_group;
    Highscore *m_highscore;
    SocialSharingHighscore *m_socialSharing;
    HighscoreGroupHelper *m_groups = nullptr;
    ClockFade *m_noticeFade;
    QPointer<AlertMsg> m_notice;
    QString m_title;
    bool m_codeRowVisible = false;
    bool m_optOutVisible = false;
    bool m_opened = false;
    bool m_leaving = false;
};
