#pragma once

#include <QtQml/qqmlregistration.h>

#include "AbstractView.h"
#include "component/SocialSharing.h"

class ClockTimer;

// The screen after a won game: the total, then a bonus of 10000 points for every joker left unused,
// added one after the other with a visible count-up, a cheer, and the ways on (new game, highscore,
// sharing, about, imprint, settings). Shown again in the same game it adds nothing. Left before the
// bonus sequence has ended (about, imprint, settings), it adds the bonuses still due at once.
class WonView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_PROPERTY(QString pointsInfo READ pointsInfo NOTIFY pointsInfoChanged)
    Q_PROPERTY(bool newGameButtonVisible READ newGameButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(bool highscoreButtonVisible READ highscoreButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(bool sharingVisible READ newGameButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(SocialSharing *socialSharing READ socialSharing CONSTANT)
public:
    static constexpr int BONUS = 10000;
    static constexpr int BONUS_PACE_MS = 500;

    explicit WonView(const ViewContext &context);

    QString pointsInfo() const { return m_pointsInfo; }
    bool newGameButtonVisible() const { return m_newGameButtonVisible; }
    bool highscoreButtonVisible() const { return m_highscoreButtonVisible; }
    // The share bar of the points reached; built with the screen.
    SocialSharing *socialSharing() const { return m_socialSharing; }

    void viewShown() override;
    // The hardware back key does not leave this screen.
    void onBackButton(QObject *event = nullptr) override;

    Q_INVOKABLE void onNewGame();
    Q_INVOKABLE void onHighscore();
    Q_INVOKABLE void onAbout();
    Q_INVOKABLE void onImpressum();
    Q_INVOKABLE void onSettings();

signals:
    void pointsInfoChanged();
    void buttonsChanged();

protected:
    void createChildren() override;
    void retire() override;

private:
    // Whether the joker of a step of the bonus sequence (3 telephone, 2 alternative, 1 50:50) is unused.
    bool bonusDue(int step) const;
    void onTick();
    void addBonus(const QString &caption);
    void cheer();
    void showButtons(bool withHighscore);
    void setPointsInfo(const QString &info);
    void open(const QString &name);

    int m_jokerCounter = 4;
    bool m_sequenceRunning = false;
    ClockTimer *m_timer;
    SocialSharing *m_socialSharing;
    QString m_pointsInfo;
    bool m_newGameButtonVisible = false;
    bool m_highscoreButtonVisible = false;
};
