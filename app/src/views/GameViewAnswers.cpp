/*
 * Derives the per-box lists and words from m_answerStates on each call, keeping no copy, so
 * brightness, colours and spoken verdicts cannot drift apart. Input runs one way: keyPressed turns
 * a key into a control, press asks keysCount whether the screen accepts it now, then hands it to
 * the matching handler. These functions set no member themselves; state changes come from the
 * handlers that press calls.
 */
#include "GameView.h"

#include "platform/ViewNavigator.h"
#include "util/PropertyFileLoader.h"

// How the question screen shows its answers to the eye and to a screen reader, and which keys and presses
// it takes: all read from the one state of each answer box.

QList<int> GameView::answerStateValues() const
{
    // The numbers follow the declaration order of AnswerState, from Open as 0 to RightRevealed as
    // 5.
    QList<int> values;
    for (AnswerState state : m_answerStates)
        values << int(state);
    return values;
}

QList<bool> GameView::answerEnabled() const
{
    QList<bool> bright;
    for (AnswerState state : m_answerStates)
        bright << (state != AnswerState::Removed && state != AnswerState::Dimmed);
    return bright;
}

QStringList GameView::letterColors() const
{
    QStringList colors;
    for (AnswerState state : m_answerStates)
        colors << (state == AnswerState::Right || state == AnswerState::RightRevealed ? RIGHT_COLOR
                   : state == AnswerState::Wrong                                     ? WRONG_COLOR
                                                                                     : QString());
    return colors;
}

QStringList GameView::answerVerdicts() const
{
    QStringList words;
    for (AnswerState state : m_answerStates) {
        // A state without a case would add no word, leaving the list short and breaking the lookup
        // by index in answerNames.
        switch (state) {
        case AnswerState::Right:
        case AnswerState::RightRevealed: words << QStringLiteral("richtig"); break;
        case AnswerState::Wrong: words << QStringLiteral("falsch"); break;
        case AnswerState::Removed: words << QStringLiteral("entfernt"); break;
        case AnswerState::Open:
        case AnswerState::Dimmed: words << QString(); break;
        }
    }
    return words;
}

QStringList GameView::answerNames() const
{
    const QStringList texts = answerTexts();
    const QStringList verdicts = answerVerdicts();
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        // Both values go into one arg call, so an answer text that itself contains "%1" is not
        // substituted again. Index 2 marked Wrong gives "Antwort C: ", the text, then ", falsch".
        QString name = QStringLiteral("Antwort %1: %2").arg(QChar(u'A' + i), texts.at(i));
        if (!verdicts.at(i).isEmpty())
            name += QStringLiteral(", ") + verdicts.at(i);
        names << name;
    }
    return names;
}

QString GameView::progressText() const
{
    const int numberOfQuestions = loader()->getWholeNumber(QStringLiteral("numberOfQuestions"), 0);
    return QStringLiteral("Frage %1 von %2").arg(m_questionNumber).arg(numberOfQuestions);
}

bool GameView::isTopScreen() const
{
    return navigator() && navigator()->activeView() == this;
}

bool GameView::keysCount() const
{
    // Also protects the navigator() access below, because isTopScreen is false without a
    // navigator.
    if (!isTopScreen())
        return false;
    const bool covered = m_glassPaneVisible || !navigator()->popups().isEmpty();
    return m_answersVisible && m_tapsEnabled && !m_gameEnded && !covered;
}

bool GameView::keyPressed(int key, Control focused)
{
    // -1 means no answer key. Key_C and Key_3 both give 2, which is Control::AnswerC because the
    // answers count up from 0.
    int answer = -1;
    if (key >= Qt::Key_A && key <= Qt::Key_D)
        answer = key - Qt::Key_A;
    else if (key >= Qt::Key_1 && key <= Qt::Key_4)
        answer = key - Qt::Key_1;
    if (answer >= 0) {
        press(Control(answer));
        return true;
    }
    const bool pressKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Without a focused control, Enter and Space stay unused and are left to others.
    if (!pressKey || focused == Control::NoControl)
        return false;
    press(focused);
    return true;
}

void GameView::press(Control control)
{
    // Checked here rather than in keyPressed, so direct calls to press obey the same rule.
    if (!keysCount())
        return;
    switch (control) {
    case Control::AnswerA:
    case Control::AnswerB:
    case Control::AnswerC:
    case Control::AnswerD: onAnswer(int(control)); break;
    case Control::FiftyFifty: onJokerFiftyFifty(); break;
    case Control::Telephone: onJokerTel(); break;
    case Control::Alternative: onJokerAlternative(); break;
    case Control::Back: onBackButton(nullptr); break;
    case Control::Settings: onSettings(); break;
    case Control::NoControl: break;
    }
}
