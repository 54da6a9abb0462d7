#pragma once

#include "AbstractView.h"
#include "component/ConfirmMsg.h"
#include "component/JokerMsg.h"
#include "data/Question.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class BulletComponent;
class ClockTimer;
class Question;
class WrongPointer;

// The screen of one question: the step name, the progress bullets, the question, its four answers, the
// three jokers and the points. It takes the answer, tells right from wrong, moves on to the next
// question or to the end of the game, and guards the way back. State that outlives the screen is in the
// game model; a screen built again for the same question shows it afresh.
class GameView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_MOC_INCLUDE("data/Question.h")
    Q_MOC_INCLUDE("component/BulletComponent.h")
    Q_MOC_INCLUDE("component/WrongPointer.h")
    Q_PROPERTY(Question *question READ question CONSTANT)
    Q_PROPERTY(int questionNumber READ questionNumber CONSTANT)
    Q_PROPERTY(QString levelName READ levelName CONSTANT)
    Q_PROPERTY(int levelNameFontSize READ levelNameFontSize NOTIFY stateChanged)
    Q_PROPERTY(double levelNameLineHeight READ levelNameLineHeight NOTIFY stateChanged)
    Q_PROPERTY(QStringList answerTexts READ answerTexts CONSTANT)
    Q_PROPERTY(QString questionText READ questionText CONSTANT)
    Q_PROPERTY(QUrl imageSource READ imageSource CONSTANT)
    Q_PROPERTY(QList<int> answerStates READ answerStateValues NOTIFY answersChanged)
    Q_PROPERTY(QList<bool> answerEnabled READ answerEnabled NOTIFY answersChanged)
    Q_PROPERTY(QStringList letterColors READ letterColors NOTIFY answersChanged)
    Q_PROPERTY(QStringList answerNames READ answerNames NOTIFY answersChanged)
    Q_PROPERTY(QStringList answerVerdicts READ answerVerdicts NOTIFY answersChanged)
    Q_PROPERTY(QString progressText READ progressText CONSTANT)
    Q_PROPERTY(bool answersVisible READ answersVisible NOTIFY answersChanged)
    Q_PROPERTY(bool tapsEnabled READ tapsEnabled NOTIFY tapsEnabledChanged)
    Q_PROPERTY(bool gameEnded READ gameEnded NOTIFY gameEndedChanged)
    Q_PROPERTY(bool settingsEnabled READ settingsEnabled NOTIFY gameEndedChanged)
    Q_PROPERTY(bool glassPaneVisible READ glassPaneVisible NOTIFY glassPaneChanged)
    Q_PROPERTY(double glassPaneOpacity READ glassPaneOpacity NOTIFY glassPaneChanged)
    Q_PROPERTY(BulletComponent *bullets READ bullets CONSTANT)
    Q_PROPERTY(WrongPointer *wrongPointer READ wrongPointer NOTIFY wrongPanelChanged)
    Q_PROPERTY(bool wrongPanelShown READ wrongPanelShown NOTIFY wrongPanelChanged)
    Q_PROPERTY(WayOn wayOn READ wayOn NOTIFY wrongPanelChanged)
    Q_PROPERTY(QString nextButtonLabel READ nextButtonLabel NOTIFY wrongPanelChanged)
    Q_PROPERTY(bool singleNextButtonVisible READ singleNextButtonVisible NOTIFY wrongPanelChanged)
    // The display index (0 to 3) of the right answer: the way on after a wrong answer keeps it in sight.
    Q_PROPERTY(int rightAnswer READ correctIndex CONSTANT)
public:
    // Where the button after a wrong answer leads; None while the question is open.
    enum class WayOn { None, NameEntry, NewGame };
    Q_ENUM(WayOn)
    // What one answer box shows. Open: on offer. Removed: taken away by the 50:50 joker. Dimmed: not
    // part of the answer just given. Right / Wrong: the tapped answer. RightRevealed: the correct answer
    // shown after a wrong one. The box's brightness, its letter colour, its tick or cross and what a
    // screen reader says of it all follow this one state.
    enum class AnswerState { Open, Removed, Dimmed, Right, Wrong, RightRevealed };
    Q_ENUM(AnswerState)
    // The controls of the screen that the keyboard can press, in reading order.
    enum class Control { NoControl = -1, AnswerA, AnswerB, AnswerC, AnswerD, FiftyFifty, Telephone, Alternative, Back, Settings };
    Q_ENUM(Control)

    static inline const QString RIGHT_COLOR = QStringLiteral("#56ac25");
    static inline const QString WRONG_COLOR = QStringLiteral("#e2011a");
    static constexpr int RIGHT_ANSWER_PAUSE_MS = 500;
    static constexpr int POINTS_TICK_MS = 500;
    static constexpr int WRONG_PANEL_DELAY_MS = 2000;
    static constexpr double GLASS_PANE_OPACITY = 0.6;
    static constexpr int QUICK_FADE_MS = 20;

    explicit GameView(const ViewContext &context);
    ~GameView() override;

    Question *question() const { return m_question; }
    int questionNumber() const { return m_questionNumber; }
    QString levelName() const { return m_levelName; }
    int levelNameFontSize() const;
    double levelNameLineHeight() const;
    QStringList answerTexts() const;
    QString questionText() const;
    // The question's image as a file URL; empty for a text question.
    QUrl imageSource() const;
    QList<AnswerState> answerStates() const { return m_answerStates; }
    QList<int> answerStateValues() const;
    // Bright (not dimmed): the answers on offer and those that an answer given has marked.
    QList<bool> answerEnabled() const;
    // The letter colours: green for right, red for wrong, empty (the default) otherwise.
    QStringList letterColors() const;
    // What a screen reader says of each answer: "Antwort A: Die Nordsee", with ", richtig" or ", falsch"
    // once the answer is marked.
    QStringList answerNames() const;
    // The verdict of each answer as a word: "richtig", "falsch", "entfernt" or empty.
    QStringList answerVerdicts() const;
    // "Frage 5 von 15".
    QString progressText() const;
    // A key or a press counts only when a tap could reach the screen: it is the top screen, the question
    // is open and taking taps, and no dialog, glass pane or overlay lies over it.
    bool keysCount() const;
    // The screen is the navigator's top one; a screen that has left (and still fades out) is not.
    Q_INVOKABLE bool isTopScreen() const;
    bool answersVisible() const { return m_answersVisible; }
    bool tapsEnabled() const { return m_tapsEnabled; }
    bool gameEnded() const { return m_gameEnded; }
    bool settingsEnabled() const { return !m_gameEnded || m_newGameStarted; }
    bool glassPaneVisible() const { return m_glassPaneVisible; }
    double glassPaneOpacity() const { return m_glassPaneOpacity; }
    BulletComponent *bullets() const { return m_bullets; }
    WrongPointer *wrongPointer() const { return m_wrongPointer; }
    bool wrongPanelShown() const { return m_wrongPanelShown; }
    WayOn wayOn() const { return m_wayOn; }
    // "weiter" to name entry, "nochmal spielen" to a new game; empty while the question is open.
    QString nextButtonLabel() const;
    bool singleNextButtonVisible() const { return m_wrongPanelShown && !m_wrongPointer; }
    // The open confirmation of cancelling the game and the telephone joker's answer, if any.
    ConfirmMsg *confirmMsg() const { return m_confirmMsg.data(); }
    JokerMsg *jokerMsg() const { return m_jokerMsg.data(); }

    void viewShown() override;
    void onBackButton(QObject *event = nullptr) override;

    // A tap on the answer shown under letter index 0 to 3 (A to D).
    Q_INVOKABLE void onAnswer(int index);
    Q_INVOKABLE void onJokerFiftyFifty();
    Q_INVOKABLE void onJokerTel();
    Q_INVOKABLE void onJokerAlternative();
    Q_INVOKABLE void onSettings();
    // The button that goes on after a wrong answer: name entry or a new game, as wayOn says.
    Q_INVOKABLE void onNext();
    // A key pressed on this screen (a Qt::Key), with the control that has the keyboard focus. A to D and
    // 1 to 4 answer the open question; Enter, Return and Space press the focused control. Returns whether
    // the key was for this screen (then it is used up even when it has no effect now); the back key and
    // every other key are left to others.
    Q_INVOKABLE bool keyPressed(int key, Control focused = Control::NoControl);
    // The control pressed as a tap (or a screen reader's press action) presses it; nothing while the
    // screen takes no taps or lies under a dialog, the glass pane or an overlay.
    Q_INVOKABLE void press(Control control);

signals:
    // The answer boxes are to be measured and sized now; revealing follows at once.
    void sizeAnswers();
    void answersChanged();
    void tapsEnabledChanged();
    void gameEndedChanged();
    void glassPaneChanged();
    void wrongPanelChanged();

private:
    bool leadsToNameEntry() const;
    int correctIndex() const;
    void revealAnswers();
    void onRightAnswer(int index);
    void onRightAnswerPauseOver();
    void onWrongAnswer(int index);
    void showWayOn();
    void slideInWrongPanel();
    void startNewGame();
    void cancelGame();
    void openCancelConfirmation();
    void closeCancelConfirmation();
    void closeJokerMsg();
    template<class Dialog>
    Dialog *newDialog();
    template<class Dialog>
    void closeDialog(QPointer<Dialog> &dialog);
    // The pane is shown while a dialog of this screen is open (and after a wrong answer, by the panel).
    void updateGlassPane();
    void setGlassPane(bool visible, double opacity);
    void trackGameDuration() const;
    void checkCompetitionRegistration();
    void pushNext(const QString &name);

    QPointer<Question> m_question;
    int m_questionNumber;
    QString m_levelName;
    QList<AnswerState> m_answerStates{AnswerState::Open, AnswerState::Open, AnswerState::Open, AnswerState::Open};
    bool m_answersVisible = false;
    bool m_tapsEnabled = true;
    bool m_gameEnded = false;
    bool m_newGameStarted = false;
    bool m_glassPaneVisible = false;
    double m_glassPaneOpacity = 0;
    bool m_wrongPanelShown = false;
    WayOn m_wayOn = WayOn::None;
    BulletComponent *m_bullets;
    WrongPointer *m_wrongPointer = nullptr;
    ClockTimer *m_pointsTimer;
    QPointer<ConfirmMsg> m_confirmMsg;
    QPointer<JokerMsg> m_jokerMsg;
};
