#pragma once

#include "DeviceClass.h"
#include "ModelServices.h"
#include "HighscoreGroupRecord.h"
#include "QuestionCatalogue.h"
#include "QuestionDraw.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QJSValue>
#include <QVariant>

#include <QtQml/qqmlregistration.h>
#include <functional>

class ClockTimer;
class Platform;
class PointsCountUp;
class QJSEngine;
class QQmlEngine;
class RandomSource;

// The one shared state object of the app: the course of a game, scoring and clocks, the device class,
// and flags that other parts of the app park here. Screens bind to its observable properties.
class ModelLocator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString device READ device NOTIFY deviceChanged)
    Q_PROPERTY(int runtimeDPI READ runtimeDPI WRITE setRuntimeDPI NOTIFY dpiChanged)
    Q_PROPERTY(int applicationDPI READ applicationDPI WRITE setApplicationDPI NOTIFY dpiChanged)
    Q_PROPERTY(double dpiFactor READ dpiFactor NOTIFY dpiChanged)
    Q_PROPERTY(QString codeToInvoke READ codeToInvoke WRITE setCodeToInvoke NOTIFY codeToInvokeChanged)
    // --- game ---
    Q_PROPERTY(int questionNumber READ questionNumber WRITE setQuestionNumber NOTIFY questionNumberChanged)
    Q_PROPERTY(Question *question READ getQuestion NOTIFY questionChanged)
    Q_PROPERTY(QString gameError READ gameError NOTIFY gameErrorChanged)
    Q_PROPERTY(bool fiftyFiftyJokerVisible READ fiftyFiftyJokerVisible WRITE setFiftyFiftyJokerVisible NOTIFY fiftyFiftyJokerVisibleChanged)
    Q_PROPERTY(bool telJokerVisible READ telJokerVisible WRITE setTelJokerVisible NOTIFY telJokerVisibleChanged)
    Q_PROPERTY(bool alternJokerVisible READ alternJokerVisible WRITE setAlternJokerVisible NOTIFY alternJokerVisibleChanged)
    Q_PROPERTY(bool soundOn READ soundOn WRITE setSoundOn NOTIFY soundOnChanged)
    Q_PROPERTY(bool musicOn READ musicOn CONSTANT)
    Q_PROPERTY(bool trackingOn READ trackingOn WRITE setTrackingOn NOTIFY trackingOnChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QList<HighscoreGroupRecord> highscoreGroupsList READ highscoreGroupsList WRITE setHighscoreGroupsList NOTIFY highscoreGroupsListChanged)
    // --- scoring ---
    Q_PROPERTY(int points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(int pointsTicker READ getPoints WRITE setPointsTicker NOTIFY pointsTickerChanged)
    Q_PROPERTY(bool pointsAlreadyCalculated READ pointsAlreadyCalculated WRITE setPointsAlreadyCalculated NOTIFY pointsAlreadyCalculatedChanged)
    Q_PROPERTY(qint64 startTime READ startTime NOTIFY startTimeChanged)
    Q_PROPERTY(qint64 gameStartTime READ gameStartTime NOTIFY gameStartTimeChanged)
    Q_PROPERTY(qint64 suspendTime READ suspendTime NOTIFY suspendTimeChanged)
    Q_PROPERTY(qint64 wakeUpTime READ wakeUpTime NOTIFY wakeUpTimeChanged)
    // --- flags other parts of the app keep here ---
    Q_PROPERTY(bool trackingUndefined READ trackingUndefined WRITE setTrackingUndefined NOTIFY trackingUndefinedChanged)
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY uidChanged)
    Q_PROPERTY(QVariant highscores READ highscores WRITE setHighscores NOTIFY highscoresChanged)
    Q_PROPERTY(int lastUsedHighscoreGroupId READ lastUsedHighscoreGroupId WRITE setLastUsedHighscoreGroupId NOTIFY lastUsedHighscoreGroupIdChanged)
    Q_PROPERTY(bool alreadyRegisteredForCompetiton READ alreadyRegisteredForCompetiton WRITE setAlreadyRegisteredForCompetiton NOTIFY alreadyRegisteredForCompetitonChanged)
    Q_PROPERTY(bool checkForUpdateComplete READ checkForUpdateComplete WRITE setCheckForUpdateComplete NOTIFY checkForUpdateCompleteChanged)
    Q_PROPERTY(bool updateDone READ updateDone WRITE setUpdateDone NOTIFY updateDoneChanged)
    Q_PROPERTY(bool adDisplayed READ adDisplayed WRITE setAdDisplayed NOTIFY adDisplayedChanged)
    Q_PROPERTY(bool adVisible READ adVisible WRITE setAdVisible NOTIFY adVisibleChanged)
    Q_PROPERTY(int lastAdIndex READ lastAdIndex WRITE setLastAdIndex NOTIFY lastAdIndexChanged)
    Q_PROPERTY(bool first READ first WRITE setFirst NOTIFY firstChanged)
public:
    static inline const QString PUBLIC_HIGHSCORE_TITLE = QStringLiteral("Ewiger Highscore");
    static inline const QString BEST_GAMES_TITLE = QStringLiteral("Beste Spiele insgesamt");
    static inline const QString BEST_GAMES_7_DAYS_TITLE = QStringLiteral("Beste Spiele der letzten 7d");
    static inline const QString BEST_GAMES_24_HOURS_TITLE = QStringLiteral("Beste Spiele der letzten 24h");
    static constexpr double LOGO_WIDTH_TREASURE = 0.15625;
    static constexpr double LOGO_HEIGHT_TREASURE = 0.0625;
    static constexpr double LOGO_Y_TREASURE = 1.0 / 96;
    static inline const QString ILLEGAL_NUMBER_OF_QUESTIONS = QStringLiteral("Illegale Anzahl Fragen vorgegeben!");
    // %1 is the level.
    static inline const QString NO_QUESTIONS_AT_LEVEL = QStringLiteral("Keine Fragen der Stufe %1 im Fragenkatalog!");
    static constexpr int TRACKING_SEND_INTERVAL_MS = 5000;

    static inline const QString TABLET = DeviceClass::TABLET;
    static inline const QString PHONE = DeviceClass::PHONE;
    static inline const QString UNKNOWN = DeviceClass::UNKNOWN;

    // platform, config, records and random must outlive the model.
    ModelLocator(Platform &platform, ModelConfig &config, GameRecords &records, RandomSource &random, QObject *parent = nullptr);

    // The shared model: the one of the app's services, which name it with setInstanceSource(); null
    // while none do.
    static ModelLocator *getInstance();
    // Where getInstance() finds the shared model; an empty function stops the forwarding.
    static void setInstanceSource(std::function<ModelLocator *()> source);
    // The shared model for QML; it stays owned by the app's services, never by an engine.
    static ModelLocator *create(QQmlEngine *, QJSEngine *);

    // --- device class ---
    // The Apple device model of this device, or "unknown".
    QString getDevice() const;
    // "iPad", "iPhone" or "unknown".
    QString isiPadOriPhone() const;
    // "phone" or "tablet". Decides the class on the first call, again the first time the application's
    // stage exists, and whenever the measured size changes; a tablet also switches the property loader
    // to its tablet images.
    Q_INVOKABLE QString detectDevice();
    QString device() const { return m_device; }
    int runtimeDPI() const { return m_runtimeDPI; }
    void setRuntimeDPI(int dpi);
    int applicationDPI() const { return m_applicationDPI; }
    void setApplicationDPI(int dpi);
    // The device's density class divided by the design density 160.
    double dpiFactor() const { return m_runtimeDPI > 0 ? m_runtimeDPI / 160.0 : 1.0; }

    // --- invitation links ---
    // A group invitation code waiting to be delivered; empty when none.
    QString codeToInvoke() const { return m_codeToInvoke; }
    void setCodeToInvoke(const QString &code);

    // --- game ---
    // A uniform real in [0, 1) times max, rounded half up: 0 to max, the ends half as likely. min is not used.
    int generateRandomNumber(int min, int max);
    // The random source of every draw of the game.
    RandomSource &random() { return m_random; }
    // The catalogue, null until one is read. The model takes ownership and drops the previous one.
    QuestionCatalogue *dict() const { return m_dict; }
    void setDict(QuestionCatalogue *catalogue);

    // Level 1 to 5 of the current question number; -1 outside the table. A game length other than 10 or
    // 15 also gives -1 and sets gameError to ILLEGAL_NUMBER_OF_QUESTIONS.
    Q_INVOKABLE int getQuestionLevel();
    // Draws the next question at the current level, shuffled, without repeats across games. Returns false
    // and sets gameError when no question can be drawn (game length or empty level); the question in play
    // is then unchanged.
    Q_INVOKABLE bool makeNewQuestion();
    // makeNewQuestion(), then starts the question's clock.
    Q_INVOKABLE bool startQuestion();
    Question *getQuestion() const { return m_question; }
    // Another question of the current level replaces the one in play; uses up the alternative joker.
    // The question number and the question's clock stay. Returns false as makeNewQuestion() does.
    Q_INVOKABLE bool getAlternativeQuestion();
    // Question number 1, all jokers, scores and clocks at their start values; used questions are kept.
    Q_INVOKABLE void resetGame();
    // The property "level<questionNumber>" (the step's name on the ladder); null outside 1 to 15.
    Q_INVOKABLE QString getLevelName() const;
    // What went wrong with the last draw; empty when it succeeded.
    QString gameError() const { return m_gameError; }
    const QuestionDraw &questionDraw() const { return m_draw; }

    int questionNumber() const { return m_questionNumber; }
    void setQuestionNumber(int number);
    bool fiftyFiftyJokerVisible() const { return m_fiftyFiftyJokerVisible; }
    void setFiftyFiftyJokerVisible(bool visible);
    bool telJokerVisible() const { return m_telJokerVisible; }
    void setTelJokerVisible(bool visible);
    bool alternJokerVisible() const { return m_alternJokerVisible; }
    void setAlternJokerVisible(bool visible);

    // --- sounds and player ---
    bool soundOn() const { return m_soundOn; }
    void setSoundOn(bool on);
    bool musicOn() const { return false; }
    bool trackingOn() const { return m_trackingOn; }
    void setTrackingOn(bool on);
    // Each call plays a new instance; nothing while soundOn is false.
    Q_INVOKABLE void playClickSound();
    Q_INVOKABLE void playPopSound();
    QString username() const { return m_username; }
    // Holds the name and stores it for the current uid; does nothing when it is the name already held.
    Q_INVOKABLE void setUsername(const QString &name);
    QString email() const { return m_email; }
    Q_INVOKABLE void setEmail(const QString &address);
    QList<HighscoreGroupRecord> highscoreGroupsList() const { return m_highscoreGroupsList; }
    void setHighscoreGroupsList(const QList<HighscoreGroupRecord> &groups);
    // The four rankings that close every list of groups: the public highscore and three best-games lists.
    static QList<HighscoreGroupRecord> fixedHighscoreGroups();

    // --- scoring and clocks ---
    // Recomputes pointsTicker, the worth of the open question now.
    Q_INVOKABLE void pointsTick();
    // pointsTicker as last computed or preset.
    Q_INVOKABLE int getPoints() const { return m_pointsTicker; }
    void setPointsTicker(int worth);
    int points() const { return m_points; }
    void setPoints(int points);
    // Adds amount to points in visible steps, then calls done. A second call while one runs waits for it.
    void addPoints(int amount, std::function<void()> done = {});
    Q_INVOKABLE void addPoints(int amount, const QJSValue &done);
    // Ends the running count-ups at once with their whole amounts added; their callbacks are not called.
    void finishPoints();
    // The key that every submission of the game's score carries (first try, retries, a later resend
    // from the queue of unsent scores), so that the back end saves the game once however often it
    // arrives. Made on the first call after resetGame(): 32 random lowercase hexadecimal digits from the
    // system's random source (not the game's); the same until the next resetGame(), which drops it.
    QString submissionKey();

    bool pointsAlreadyCalculated() const { return m_pointsAlreadyCalculated; }
    void setPointsAlreadyCalculated(bool calculated);
    // When the open question was drawn, ms since 1970; 0 before the first draw of a game.
    qint64 startTime() const { return m_startTime; }
    // When the game started, moved later by every stay in the background; 0 after a cancelled game.
    // resetGame() starts this clock; nothing else does.
    qint64 gameStartTime() const { return m_gameStartTime; }
    // The game clock stands at 0: a cancelled game has no duration.
    void stopGameClock();
    // When the app last went into the background and last came back; 0 until it first did.
    qint64 suspendTime() const { return m_suspendTime; }
    qint64 wakeUpTime() const { return m_wakeUpTime; }

    // --- flags other parts of the app keep here ---
    bool trackingUndefined() const { return m_trackingUndefined; }
    void setTrackingUndefined(bool undefined);
    QString uid() const { return m_uid; }
    void setUid(const QString &uid);
    QVariant highscores() const { return m_highscores; }
    void setHighscores(const QVariant &highscores);
    int lastUsedHighscoreGroupId() const { return m_lastUsedHighscoreGroupId; }
    void setLastUsedHighscoreGroupId(int id);
    bool alreadyRegisteredForCompetiton() const { return m_alreadyRegisteredForCompetiton; }
    void setAlreadyRegisteredForCompetiton(bool registered);
    bool checkForUpdateComplete() const { return m_checkForUpdateComplete; }
    void setCheckForUpdateComplete(bool complete);
    bool updateDone() const { return m_updateDone; }
    void setUpdateDone(bool done);
    bool adDisplayed() const { return m_adDisplayed; }
    void setAdDisplayed(bool displayed);
    bool adVisible() const { return m_adVisible; }
    void setAdVisible(bool visible);
    int lastAdIndex() const { return m_lastAdIndex; }
    void setLastAdIndex(int index);
    bool first() const { return m_first; }
    void setFirst(bool first);

signals:
    void deviceChanged();
    void dpiChanged();
    void codeToInvokeChanged();
    void questionNumberChanged();
    void questionChanged();
    void gameErrorChanged();
    void fiftyFiftyJokerVisibleChanged();
    void telJokerVisibleChanged();
    void alternJokerVisibleChanged();
    void soundOnChanged();
    void trackingOnChanged();
    void usernameChanged();
    void emailChanged();
    void highscoreGroupsListChanged();
    void pointsChanged();
    void pointsTickerChanged();
    void pointsAlreadyCalculatedChanged();
    void startTimeChanged();
    void gameStartTimeChanged();
    void suspendTimeChanged();
    void wakeUpTimeChanged();
    void trackingUndefinedChanged();
    void uidChanged();
    void highscoresChanged();
    void lastUsedHighscoreGroupIdChanged();
    void alreadyRegisteredForCompetitonChanged();
    void checkForUpdateCompleteChanged();
    void updateDoneChanged();
    void adDisplayedChanged();
    void adVisibleChanged();
    void lastAdIndexChanged();
    void firstChanged();

private:
    // Game state, clocks, life-cycle handling and the tracking timer; part of construction.
    void initGame();
    bool drawQuestion(int resetAttempt);
    void setGameError(const QString &error);
    void onDeactivated();
    void onActivated();
    void startGameClock();
    void setGameStartTime(qint64 time);
    template <typename T>
    void assign(T &field, const T &value, void (ModelLocator::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    ModelConfig &m_config;
    GameRecords &m_records;
    Platform &m_platform;
    RandomSource &m_random;
    QString m_device;
    int m_runtimeDPI = 0;
    int m_applicationDPI = 0;
    QSize m_measured;
    bool m_stageMeasured = false;
    QString m_codeToInvoke;

    QPointer<QuestionCatalogue> m_dict;
    QuestionDraw m_draw;
    QPointer<Question> m_question;
    QString m_gameError;
    int m_questionNumber = 1;
    bool m_fiftyFiftyJokerVisible = true;
    bool m_telJokerVisible = true;
    bool m_alternJokerVisible = true;
    bool m_soundOn = true;
    bool m_trackingOn = false;
    QString m_username;
    QString m_email;
    QList<HighscoreGroupRecord> m_highscoreGroupsList;
    int m_points = 0;
    QString m_submissionKey;
    int m_pointsTicker = 500;
    bool m_pointsAlreadyCalculated = false;
    qint64 m_startTime = 0;
    qint64 m_gameStartTime = 0;
    qint64 m_suspendTime = 0;
    qint64 m_wakeUpTime = 0;
    PointsCountUp *m_countUp = nullptr;
    ClockTimer *m_trackingTimer = nullptr;

    bool m_trackingUndefined = false;
    QString m_uid;
    QVariant m_highscores;
    int m_lastUsedHighscoreGroupId = 0; // 0: none
    bool m_alreadyRegisteredForCompetiton = false;
    bool m_checkForUpdateComplete = false;
    bool m_updateDone = false;
    bool m_adDisplayed = false;
    bool m_adVisible = false;
    int m_lastAdIndex = 0;
    bool m_first = true;
};
