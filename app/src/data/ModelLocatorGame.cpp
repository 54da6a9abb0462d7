// The game part of the shared model: the course of a game, sounds, player data, scoring and clocks.
#include "ModelLocator.h"

#include "LevelTable.h"
#include "PointsCountUp.h"
#include "QuestionWorth.h"
#include "RandomSource.h"
#include "platform/ClockTimer.h"
#include "platform/Platform.h"

#include <QRandomGenerator>

// Runs a game from reset to score on top of the shared model. initGame() comes first, because it
// creates the count-up that resetGame(), addPoints() and finishPoints() use without a null check.
// resetGame() then sets question 1, and startQuestion() draws a question for the current number
// and stamps the time from which pointsTick() works out its falling worth. Points reach the total
// through the count-up, which writes back by way of setPoints(). Draws report failure by returning
// false and leaving a text in the game error, which the next successful draw clears.
void ModelLocator::initGame()
{
    m_highscoreGroupsList = fixedHighscoreGroups();
    // The count-up keeps no reference to the total: it reads m_points and writes through
    // setPoints(), so its visible steps take the same path as a direct change.
    m_countUp = new PointsCountUp(m_platform.clock(), [this] { return m_points; }, [this](int total) { setPoints(total); }, this);
    connect(&m_platform.lifecycle(), &AppLifecycle::deactivated, this, &ModelLocator::onDeactivated);
    connect(&m_platform.lifecycle(), &AppLifecycle::activated, this, &ModelLocator::onActivated);
    m_trackingTimer = new ClockTimer(m_platform.clock(), this);
    m_trackingTimer->setInterval(TRACKING_SEND_INTERVAL_MS);
    connect(m_trackingTimer, &ClockTimer::timeout, this, [this] { m_records.send(); });
    m_trackingTimer->start();
}

QList<HighscoreGroupRecord> ModelLocator::fixedHighscoreGroups()
{
    QList<HighscoreGroupRecord> groups;
    for (const QString &title : {PUBLIC_HIGHSCORE_TITLE, BEST_GAMES_TITLE, BEST_GAMES_7_DAYS_TITLE, BEST_GAMES_24_HOURS_TITLE}) {
        HighscoreGroupRecord group;
        group.title = title;
        group.isPlayable = title == PUBLIC_HIGHSCORE_TITLE;
        groups.append(group);
    }
    return groups;
}

int ModelLocator::generateRandomNumber(int /*min*/, int max)
{
    return m_random.draw(max);
}

void ModelLocator::setDict(QuestionCatalogue *catalogue)
{
    // Passing the current catalogue again must stop here, since the delete below would destroy the
    // very object about to be stored.
    if (catalogue == m_dict)
        return;
    // A question owned by the old catalogue dies with it, so it is let go and announced while the
    // object still exists. A question with another parent stays.
    if (m_dict && m_question && m_question->parent() == m_dict) {
        m_question = nullptr;
        emit questionChanged();
    }
    delete m_dict;
    m_dict = catalogue;
    if (catalogue)
        catalogue->setParent(this);
}

// Returns -1 when the configured game length is not valid; the game error is already set then, so
// drawQuestion() only has to give up.
int ModelLocator::getQuestionLevel()
{
    const int length = m_config.getWholeNumber(QStringLiteral("numberOfQuestions"), 0);
    if (!LevelTable::isValidGameLength(length)) {
        setGameError(ILLEGAL_NUMBER_OF_QUESTIONS);
        return -1;
    }
    return LevelTable::levelOf(m_questionNumber, length);
}

bool ModelLocator::drawQuestion(int resetAttempt)
{
    const int level = getQuestionLevel();
    if (level < 0)
        return false;
    // A missing catalogue is treated like an empty level: the count is 0, the draw yields -1 and
    // the error names the level.
    const QList<Question *> questions = m_dict ? m_dict->questionsAt(level) : QList<Question *>();
    // resetAttempt bounds the search for an unused position: with 10, up to nine used hits in a
    // row are refused, and the tenth attempt forgets the level's history and is taken.
    const int position = m_draw.draw(m_random, level, int(questions.size()), resetAttempt);
    if (position < 0) {
        setGameError(NO_QUESTIONS_AT_LEVEL.arg(level));
        return false;
    }
    Question *question = questions.at(position);
    // The shuffle comes before the signal, so listeners that read the answers on questionChanged()
    // get the new order.
    question->shuffleAnswers(m_random);
    setGameError(QString());
    m_question = question;
    emit questionChanged(); // also when the same question is drawn again: it has a new order
    return true;
}

bool ModelLocator::makeNewQuestion()
{
    return drawQuestion(QuestionDraw::NEW_QUESTION_RESET_ATTEMPT);
}

bool ModelLocator::startQuestion()
{
    if (!makeNewQuestion())
        return false;
    // Stamped only after a successful draw; a failed one leaves the earlier start time. Question 3
    // is worth 800 at this moment and 600 ten seconds later.
    assign(m_startTime, m_platform.clock().now(), &ModelLocator::startTimeChanged);
    return true;
}

// Swaps the question but keeps m_startTime, so the worth goes on falling from the first draw. The
// joker is used up only when a replacement was found.
bool ModelLocator::getAlternativeQuestion()
{
    if (!drawQuestion(QuestionDraw::ALTERNATIVE_RESET_ATTEMPT))
        return false;
    setAlternJokerVisible(false);
    return true;
}

void ModelLocator::resetGame()
{
    // Must precede setPoints(0): a count-up still running or waiting would go on adding the old
    // game's points to the new total.
    m_countUp->cancel();
    setGameError(QString());
    setQuestionNumber(1);
    setFiftyFiftyJokerVisible(true);
    setTelJokerVisible(true);
    setAlternJokerVisible(true);
    assign(m_startTime, qint64(0), &ModelLocator::startTimeChanged);
    setPoints(0);
    // Makes the next submissionKey() call generate a new key for this game.
    m_submissionKey.clear();
    setPointsAlreadyCalculated(false);
    startGameClock();
    setPointsTicker(QuestionWorth::atStart(1));
    m_records.trackNewGame();
}

// Created on first request and then kept until resetGame(), so repeated calls within a game give
// the same key. Four 32-bit words make 16 bytes, hence 32 hex digits.
QString ModelLocator::submissionKey()
{
    if (m_submissionKey.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        m_submissionKey = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    }
    return m_submissionKey;
}

QString ModelLocator::getLevelName() const
{
    // Level names are looked up for questions 1 to 15 only, question 7 under "level7"; other
    // numbers give a null string.
    if (m_questionNumber < 1 || m_questionNumber > 15)
        return QString();
    return m_config.getValue(QStringLiteral("level%1").arg(m_questionNumber));
}

void ModelLocator::setGameError(const QString &error)
{
    assign(m_gameError, error, &ModelLocator::gameErrorChanged);
}

void ModelLocator::setQuestionNumber(int number)
{
    assign(m_questionNumber, number, &ModelLocator::questionNumberChanged);
}

void ModelLocator::setFiftyFiftyJokerVisible(bool visible)
{
    assign(m_fiftyFiftyJokerVisible, visible, &ModelLocator::fiftyFiftyJokerVisibleChanged);
}

void ModelLocator::setTelJokerVisible(bool visible)
{
    assign(m_telJokerVisible, visible, &ModelLocator::telJokerVisibleChanged);
}

void ModelLocator::setAlternJokerVisible(bool visible)
{
    assign(m_alternJokerVisible, visible, &ModelLocator::alternJokerVisibleChanged);
}

void ModelLocator::setSoundOn(bool on)
{
    assign(m_soundOn, on, &ModelLocator::soundOnChanged);
}

void ModelLocator::setTrackingOn(bool on)
{
    assign(m_trackingOn, on, &ModelLocator::trackingOnChanged);
}

void ModelLocator::playClickSound()
{
    if (m_soundOn)
        m_platform.sounds().play(QStringLiteral("click"));
}

void ModelLocator::playPopSound()
{
    if (m_soundOn)
        m_platform.sounds().play(QStringLiteral("pop"));
}

void ModelLocator::setUsername(const QString &name)
{
    if (m_username == name)
        return;
    m_username = name;
    // Stored under the current m_uid before the signal, so listeners find the configuration
    // already updated.
    m_config.updateUsername(name, m_uid);
    emit usernameChanged();
}

void ModelLocator::setEmail(const QString &address)
{
    if (m_email == address)
        return;
    m_email = address;
    m_config.updateEmail(address, m_uid);
    emit emailChanged();
}

void ModelLocator::setHighscoreGroupsList(const QList<HighscoreGroupRecord> &groups)
{
    assign(m_highscoreGroupsList, groups, &ModelLocator::highscoreGroupsListChanged);
}

void ModelLocator::pointsTick()
{
    setPointsTicker(QuestionWorth::at(m_questionNumber, m_startTime, m_platform.clock().now()));
}

void ModelLocator::setPointsTicker(int worth)
{
    assign(m_pointsTicker, worth, &ModelLocator::pointsTickerChanged);
}

void ModelLocator::setPointsAlreadyCalculated(bool calculated)
{
    assign(m_pointsAlreadyCalculated, calculated, &ModelLocator::pointsAlreadyCalculatedChanged);
}

void ModelLocator::setPoints(int points)
{
    assign(m_points, points, &ModelLocator::pointsChanged);
}

// Returns before the points are all added. 1000 points arrive as 4 per millisecond over 250 steps,
// and a second call meanwhile queues behind the first.
void ModelLocator::addPoints(int amount, std::function<void()> done)
{
    m_countUp->start(amount, std::move(done));
}

void ModelLocator::addPoints(int amount, const QJSValue &done)
{
    addPoints(amount, [done]() mutable {
        // A script may pass undefined or another non-function; the points are still added, just
        // without a callback.
        if (done.isCallable())
            done.call();
    });
}

// Pending callbacks are dropped, so a caller relying on one must do that follow-up itself.
void ModelLocator::finishPoints()
{
    m_countUp->finish();
}

void ModelLocator::onDeactivated()
{
    assign(m_suspendTime, m_platform.clock().now(), &ModelLocator::suspendTimeChanged);
}

void ModelLocator::onActivated()
{
    assign(m_wakeUpTime, m_platform.clock().now(), &ModelLocator::wakeUpTimeChanged);
    // Moves the start forward by the length of the pause, so time away does not count. Started at
    // 1000, suspended at 5000 and woken at 9000, the start becomes 5000 and the elapsed time stays
    // 4000. m_wakeUpTime has to be set first.
    setGameStartTime(m_gameStartTime + m_wakeUpTime - m_suspendTime);
}

void ModelLocator::startGameClock()
{
    setGameStartTime(m_platform.clock().now());
}

void ModelLocator::stopGameClock()
{
    setGameStartTime(0);
}

void ModelLocator::setGameStartTime(qint64 time)
{
    assign(m_gameStartTime, time, &ModelLocator::gameStartTimeChanged);
}
