/*
 * Plays one question, from the delayed reveal of its answers to the push of the screen that
 * follows. Question, number, points and joker flags come from the model, which outlives the
 * screen, while answer states, dialogs and glass pane belong to this instance. A right answer
 * leads through a pause to a new GameView or to WonView; a wrong one ends the game and offers the
 * name entry or a new game. m_tapsEnabled and m_gameEnded hold off answers and jokers once the
 * outcome is settled, so both must be set before any delayed step is scheduled.
 */
#include "GameView.h"

#include "JokerDraws.h"
#include "component/BulletComponent.h"
#include "component/ConfirmMsg.h"
#include "component/JokerMsg.h"
#include "component/WrongPointer.h"
#include "data/ModelLocator.h"
#include "data/Question.h"
#include "data/QuestionWorth.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"
#include "platform/ViewNavigator.h"
#include "util/LocalDatabase.h"
#include "util/PropertyFileLoader.h"
#include "util/TrackingHelper.h"

namespace {

// The position of a letter is the index of its answer: A is 0 and D is 3. displayed() and
// m_answerStates follow the same order, so indices and the letters used by JokerDraws can be
// converted both ways.
const QString kLetters = QStringLiteral("ABCD");

// An answer that the answer given leaves aside: dimmed, and still said to be removed when 50:50 took it.
GameView::AnswerState dimmedAfterAnswer(GameView::AnswerState state)
{
    return state == GameView::AnswerState::Removed ? state : GameView::AnswerState::Dimmed;
}

void playEffect(const ModelLocator &model, SoundPlayer &sounds, const QString &name)
{
    if (model.soundOn())
        sounds.play(name);
}

// The question must not be null; callers test m_question first. Any index other than 0, 1 or 2
// yields answer D, so callers keep to 0 to 3.
Answer *displayed(const Question *question, int index)
{
    switch (index) {
    case 0: return question->getAnswerA();
    case 1: return question->getAnswerB();
    case 2: return question->getAnswerC();
    default: return question->getAnswerD();
    }
}

} // namespace

GameView::GameView(const ViewContext &context)
    : AbstractView(context)
    , m_bullets(new BulletComponent(loader()->getWholeNumber(QStringLiteral("numberOfQuestions"), 0), this))
    , m_pointsTimer(new ClockTimer(platform().clock(), this))
{
    ModelLocator *model = this->model();
    // The model must already have started the question when this screen is built. The text and
    // image getters cope with a null question by returning empty values.
    m_question = model->getQuestion();
    m_questionNumber = model->questionNumber();
    m_levelName = model->getLevelName();
    // Question numbers start at 1 and bullet positions at 0, so question 1 marks position 0.
    m_bullets->bulletPos(m_questionNumber - 1);
    m_pointsTimer->setInterval(POINTS_TICK_MS);
    // Only connected here; revealAnswers() starts the timer, so no tick is counted while the
    // answers are still hidden.
    connect(m_pointsTimer, &ClockTimer::timeout, model, &ModelLocator::pointsTick);
}

GameView::~GameView()
{
    // Closing can run the handler set up in newDialog(), which uses members of this class. In the
    // destructor's body they still exist.
    closeCancelConfirmation();
    closeJokerMsg();
}

int GameView::levelNameFontSize() const
{
    if (state() == ModelLocator::TABLET)
        return 22;
    // Off the tablet, a name of 20 characters still gets size 8 and one of 21 gets size 6.
    // levelNameLineHeight() uses the same limit, so the two change together.
    return m_levelName.size() > 20 ? 6 : 8;
}

double GameView::levelNameLineHeight() const
{
    return state() != ModelLocator::TABLET && m_levelName.size() > 20 ? 1.0 : 1.2;
}

// Gives four entries in every case, with an empty text for an absent answer, so that a list
// position stays equal to the answer's index.
QStringList GameView::answerTexts() const
{
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        const Answer *answer = m_question ? displayed(m_question, i) : nullptr;
        texts << (answer ? answer->answer() : QString());
    }
    return texts;
}

QString GameView::questionText() const
{
    return m_question ? m_question->question() : QString();
}

QUrl GameView::imageSource() const
{
    if (!m_question || m_question->qImg().isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(loader()->resolvePath(m_question->qImg()));
}

// Returns the first answer marked correct, or -1 without a question or a correct answer. The 50:50
// and telephone jokers refuse to work on -1, as they use the index to look up a letter.
int GameView::correctIndex() const
{
    for (int i = 0; i < 4 && m_question; ++i)
        if (const Answer *answer = displayed(m_question, i); answer && answer->correct())
            return i;
    return -1;
}

QString GameView::nextButtonLabel() const
{
    switch (m_wayOn) {
    case WayOn::NameEntry: return QStringLiteral("weiter");
    case WayOn::NewGame: return QStringLiteral("nochmal spielen");
    case WayOn::None: break;
    }
    return QString();
}

// A game that ended with 0 points leads to a new game even when highscoreEnabled is on.
bool GameView::leadsToNameEntry() const
{
    return model()->points() > 0
        && loader()->getBooleanValue(QStringLiteral("highscoreEnabled"));
}

void GameView::viewShown()
{
    // Layout settles over two frames: natural heights first, then the answer boxes are sized and shown.
    platform().clock().nextFrame(this, [this] {
        platform().clock().nextFrame(this, [this] {
            emit sizeAnswers();
            revealAnswers();
        });
    });
}

void GameView::revealAnswers()
{
    // Makes a repeated viewShown() harmless: answers are revealed once, and the ticker is not
    // started again after the game has ended.
    if (m_answersVisible || m_gameEnded)
        return;
    m_answersVisible = true;
    emit answersChanged();
    m_pointsTimer->start();
}

void GameView::onAnswer(int index)
{
    // The range test has to stand before the lookup in m_answerStates, which it protects through
    // short-circuit evaluation. An answer removed by 50:50 or already judged is not Open and is
    // therefore ignored.
    if (index < 0 || index > 3 || !m_question || !m_tapsEnabled || m_gameEnded || !m_answersVisible
        || m_answerStates[index] != AnswerState::Open)
        return;
    if (index == correctIndex())
        onRightAnswer(index);
    else
        onWrongAnswer(index);
}

void GameView::onRightAnswer(int index)
{
    ModelLocator *model = this->model();
    // Off before the pause begins; otherwise a second tap during it could add the points twice.
    m_tapsEnabled = false;
    emit tapsEnabledChanged();
    // Keeps further ticks from reaching the model while the pause runs.
    m_pointsTimer->stop();
    playEffect(*this->model(), platform().sounds(), QStringLiteral("right"));
    model->setPoints(model->points() + model->getPoints());
    for (int i = 0; i < 4; ++i)
        m_answerStates[i] = i == index ? AnswerState::Right : dimmedAfterAnswer(m_answerStates[i]);
    emit answersChanged();
    // Prepares the ticker for the following question: after question 4 it gets the starting value
    // of question 5.
    model->setPointsTicker(QuestionWorth::atStart(model->questionNumber() + 1));
    platform().clock().singleShot(RIGHT_ANSWER_PAUSE_MS, this, [this] { onRightAnswerPauseOver(); });
}

void GameView::onRightAnswerPauseOver()
{
    ModelLocator *model = this->model();
    const int numberOfQuestions = loader()->getWholeNumber(QStringLiteral("numberOfQuestions"), 0);
    // With 15 questions, a right answer to number 14 goes on to 15, and one to number 15 wins the
    // game.
    if (model->questionNumber() >= numberOfQuestions) {
        trackGameDuration();
        // On the way to WonView taps are allowed again, as onBackButton() ignores the back key
        // while they are off and the game has not ended.
        m_tapsEnabled = true;
        emit tapsEnabledChanged();
        pushNext(QStringLiteral("WonView"));
        return;
    }
    // Raised before startQuestion(), so that the question is started under its own number. The
    // next GameView reads both from the model in its constructor.
    model->setQuestionNumber(model->questionNumber() + 1);
    if (!model->startQuestion()) {
        reportGameError();
        return;
    }
    platform().clock().nextFrame(this, [this] { pushNext(QStringLiteral("GameView")); });
}

void GameView::onWrongAnswer(int index)
{
    // Set first: from here on answers and jokers are refused, and updateGlassPane() leaves the
    // pane to the panel.
    m_gameEnded = true;
    emit gameEndedChanged();
    playEffect(*this->model(), platform().sounds(), QStringLiteral("wrong"));
    m_pointsTimer->stop();
    const int correct = correctIndex();
    // The tapped answer is tested first, then the correct one. With B tapped, D correct and A
    // removed by 50:50, the states become Removed, Wrong, Dimmed and RightRevealed. If no answer
    // is correct, the index -1 matches none and nothing is revealed.
    for (int i = 0; i < 4; ++i)
        m_answerStates[i] = i == index     ? AnswerState::Wrong
                            : i == correct ? AnswerState::RightRevealed
                                           : dimmedAfterAnswer(m_answerStates[i]);
    emit answersChanged();
    if (leadsToNameEntry())
        checkCompetitionRegistration();
    showWayOn();
    trackGameDuration();
}

void GameView::checkCompetitionRegistration()
{
    ModelLocator *model = this->model();
    if (model->alreadyRegisteredForCompetiton() || model->uid().isEmpty())
        return;
    // The callback captures the model and not the screen, so it does not depend on this screen
    // when the rows arrive. It only ever sets the flag; no row, or another value, leaves the model
    // as it is.
    loader()->database()->loadRegisteredForCompetition(model->uid(), [model](const LocalDatabase::Rows &rows) {
        if (!rows.isEmpty() && rows.first().value(QStringLiteral("reg_comp")).toInt() == 1)
            model->setAlreadyRegisteredForCompetiton(true);
    });
}

void GameView::showWayOn()
{
    // The pane blocks the screen at once and darkens with the slide-in.
    setGlassPane(true, 0);
    // Decided before the panel is built, because nextButtonLabel() below derives its text from
    // m_wayOn and onNext() follows the same value.
    m_wayOn = leadsToNameEntry() ? WayOn::NameEntry : WayOn::NewGame;
    // A WrongPointer is created only for a question with a hint. Without one, the delay ends in
    // nothing but the darkening of the pane.
    if (m_question && !m_question->hint().isEmpty()) {
        const WrongPointer::Hint hint = WrongPointer::parseHint(m_question->hint());
        m_wrongPointer = new WrongPointer(platform().urls(), platform().clock(), this);
        m_wrongPointer->setHintButtonLabel(hint.shown);
        m_wrongPointer->setLink(hint.link);
        m_wrongPointer->setNextButtonLabel(nextButtonLabel());
        connect(m_wrongPointer, &WrongPointer::nextClicked, this, &GameView::onNext);
        platform().clock().singleShot(WRONG_PANEL_DELAY_MS, this, [this] { slideInWrongPanel(); });
    } else {
        platform().clock().singleShot(WRONG_PANEL_DELAY_MS, this, [this] { setGlassPane(true, GLASS_PANE_OPACITY); });
    }
    m_wrongPanelShown = true;
    emit wrongPanelChanged();
}

// Scheduled only in the branch of showWayOn() that has created m_wrongPointer, which is why the
// pointer is used without a test.
void GameView::slideInWrongPanel()
{
    setGlassPane(true, GLASS_PANE_OPACITY);
    m_wrongPointer->showButtons();
}

void GameView::onNext()
{
    // The second condition swallows further taps while the advertising check of startNewGame() is
    // still running.
    if (!m_gameEnded || m_newGameStarted)
        return;
    switch (m_wayOn) {
    case WayOn::NameEntry:
        playEffect(*this->model(), platform().sounds(), QStringLiteral("click"));
        pushNext(QStringLiteral("EnterNameView"));
        break;
    case WayOn::NewGame:
        startNewGame();
        break;
    case WayOn::None:
        break;
    }
}

void GameView::startNewGame()
{
    model()->playClickSound();
    closeCancelConfirmation();
    // Set before the check, whose callback may come later; until then the button remains on the
    // screen.
    m_newGameStarted = true;
    checkIfAdMustBeShown([this] {
        ModelLocator *model = this->model();
        // The old game's state is cleared before a question is started, and both happen before the
        // push, since the new GameView takes its data from the model.
        model->resetGame();
        if (!model->startQuestion()) {
            reportGameError();
            return;
        }
        platform().clock().nextFrame(this, [this] { pushNext(QStringLiteral("GameView")); });
        emit gameEndedChanged(); // the settings button is enabled again
    });
}

void GameView::onBackButton(QObject *event)
{
    // Marked accepted before any early return, so a back key that the screen ignores is not
    // handled elsewhere either.
    if (event)
        event->setProperty("accepted", true);
    // In the pause after a right answer (or before the alternative question) the screen takes nothing.
    if (!m_tapsEnabled && !m_gameEnded)
        return;
    closeCancelConfirmation();
    closeJokerMsg();
    // Once the game has ended there is nothing left to confirm, so back leaves at once.
    if (m_gameEnded) {
        cancelGame();
        return;
    }
    model()->playClickSound();
    openCancelConfirmation();
}

void GameView::cancelGame()
{
    // Reached from the confirmation's "Ja" as well as directly from onBackButton(), so closing the
    // dialog must also work when none is open.
    model()->playPopSound();
    closeCancelConfirmation();
    model()->stopGameClock();
    if (navigator())
        navigator()->popToFirstView();
}

void GameView::onSettings()
{
    if (!settingsEnabled())
        return;
    model()->playClickSound();
    pushNext(QStringLiteral("SettingsView"));
}

void GameView::onJokerFiftyFifty()
{
    ModelLocator *model = this->model();
    const int correct = correctIndex();
    if (!model->fiftyFiftyJokerVisible() || m_gameEnded || !m_tapsEnabled || correct < 0)
        return;
    playEffect(*this->model(), platform().sounds(), QStringLiteral("whip"));
    model->setFiftyFiftyJokerVisible(false);
    // Each drawn letter is turned back into an index, for example D into 3. The states live in
    // this screen, so a following question starts without them.
    for (QChar letter : JokerDraws::fiftyFifty(this->model()->random(), kLetters.at(correct)))
        m_answerStates[kLetters.indexOf(letter)] = AnswerState::Removed;
    emit answersChanged();
}

void GameView::onJokerTel()
{
    ModelLocator *model = this->model();
    const int correct = correctIndex();
    if (!model->telJokerVisible() || m_gameEnded || !m_tapsEnabled || correct < 0)
        return;
    model->setTelJokerVisible(false);
    playEffect(*this->model(), platform().sounds(), QStringLiteral("phone"));
    // Collects the letters that 50:50 took away, so A and C removed give "AC". If that joker was
    // spent on an earlier question, no state here is Removed and the text stays empty.
    QString disabled;
    if (!model->fiftyFiftyJokerVisible())
        for (int i = 0; i < 4; ++i)
            if (m_answerStates[i] == AnswerState::Removed)
                disabled += kLetters.at(i);
    const JokerDraws::TelephoneAnswer answer = JokerDraws::telephone(*loader(), this->model()->random(), kLetters.at(correct), disabled);
    // Both dialogs are closed first, because m_jokerMsg is about to be overwritten and two should
    // not lie over each other.
    closeCancelConfirmation();
    closeJokerMsg();
    m_jokerMsg = newDialog<JokerMsg>();
    m_jokerMsg->setTitle(QStringLiteral("Antwort"));
    m_jokerMsg->setOkLabel(QStringLiteral("OK"));
    m_jokerMsg->setMessage(answer.message);
    m_jokerMsg->setOkCallback([this](JokerMsg *) {
        this->model()->playClickSound();
        closeJokerMsg();
    });
    m_jokerMsg->open(navigator());
    updateGlassPane();
}

void GameView::onJokerAlternative()
{
    ModelLocator *model = this->model();
    if (!model->alternJokerVisible() || m_gameEnded || !m_tapsEnabled)
        return;
    playEffect(*this->model(), platform().sounds(), QStringLiteral("chop"));
    if (!model->getAlternativeQuestion()) {
        reportGameError();
        return;
    }
    // Blocks answers and jokers until the push in the next frame; the model already holds the new
    // question while this screen still shows the old one.
    m_tapsEnabled = false;
    emit tapsEnabledChanged();
    platform().clock().nextFrame(this, [this] { pushNext(QStringLiteral("GameView")); });
}

void GameView::openCancelConfirmation()
{
    m_confirmMsg = newDialog<ConfirmMsg>();
    m_confirmMsg->setTitle(QStringLiteral("Beenden"));
    m_confirmMsg->setMessage(QStringLiteral("Möchten Sie das Spiel wirklich abbrechen?"));
    m_confirmMsg->setOkLabel(QStringLiteral("Ja"));
    m_confirmMsg->setCancelLabel(QStringLiteral("Nein"));
    m_confirmMsg->setOkCallback([this](ConfirmMsg *) { cancelGame(); });
    m_confirmMsg->setCancelCallback([this](ConfirmMsg *) {
        model()->playClickSound();
        closeCancelConfirmation();
    });
    m_confirmMsg->open(navigator());
    updateGlassPane();
}

template<class Dialog>
Dialog *GameView::newDialog()
{
    auto *dialog = new Dialog(this);
    // However it is closed (its buttons, its close control, this screen), the pane follows.
    connect(dialog, &Popup::closed, this, [this] {
        // One handler serves both kinds of dialog, so it does not ask which one was closed but
        // drops every pointer whose dialog is no longer open.
        if (m_confirmMsg && !m_confirmMsg->isOpen())
            m_confirmMsg = nullptr;
        if (m_jokerMsg && !m_jokerMsg->isOpen())
            m_jokerMsg = nullptr;
        updateGlassPane();
    });
    return dialog;
}

template<class Dialog>
void GameView::closeDialog(QPointer<Dialog> &dialog)
{
    // The pointer is cleared before close() runs, so that a handler called from within close()
    // already finds the dialog gone. With a null pointer nothing happens, which lets callers close
    // without asking first.
    if (dialog)
        std::exchange(dialog, nullptr)->close();
}

void GameView::updateGlassPane()
{
    // After a wrong answer the pane belongs to the panel.
    if (m_gameEnded)
        return;
    // The pane stays as long as either dialog is there, so closing one does not uncover the screen
    // beneath the other.
    const bool dialogOpen = m_confirmMsg || m_jokerMsg;
    setGlassPane(dialogOpen, dialogOpen ? GLASS_PANE_OPACITY : 0);
}

void GameView::closeCancelConfirmation()
{
    closeDialog(m_confirmMsg);
}

void GameView::closeJokerMsg()
{
    closeDialog(m_jokerMsg);
}


void GameView::setGlassPane(bool visible, double opacity)
{
    // qFuzzyCompare compares relative to the size of its values and is of no use against 0, hence
    // the 1 added to both sides: 0 and 0 are compared as 1 and 1. Unchanged values emit no signal.
    if (m_glassPaneVisible == visible && qFuzzyCompare(m_glassPaneOpacity + 1, opacity + 1))
        return;
    m_glassPaneVisible = visible;
    m_glassPaneOpacity = opacity;
    emit glassPaneChanged();
}

void GameView::trackGameDuration() const
{
    const qint64 elapsed = platform().clock().now() - model()->gameStartTime();
    // The difference is in milliseconds and whole seconds are reported, with the rest cut off:
    // 61999 becomes 61.
    context().tracking.timeTrack(int(elapsed / 1000));
}

// Screens are pushed with an empty map and get their data from the model, so the model has to be
// up to date before the call. Without a navigator the call does nothing.
void GameView::pushNext(const QString &name)
{
    if (!navigator())
        return;
    // A screen the navigator does not have (a test's) leads home instead of nowhere.
    // From one question to the next (or to a new game) the screens change in a quick 20 ms fade.
    if (navigator()->hasView(name))
        navigator()->pushView(name, {}, name == QLatin1String("GameView") ? QUICK_FADE_MS : ViewNavigator::DEFAULT_FADE_MS);
    else
        navigator()->popToFirstView();
}
