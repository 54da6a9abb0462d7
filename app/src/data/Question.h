#pragma once

#include "Answer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

// A question with four answers in stored order (the catalogue stores the correct one as A), a level, an
// optional hint and an optional image. In play the answers are read by display letter through
// getAnswerA() to getAnswerD(), whose order shuffleAnswers() draws anew each time.
class RandomSource;

class Question : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY questionChanged)
    Q_PROPERTY(Answer *answerA READ answerA NOTIFY answersChanged)
    Q_PROPERTY(Answer *answerB READ answerB NOTIFY answersChanged)
    Q_PROPERTY(Answer *answerC READ answerC NOTIFY answersChanged)
    Q_PROPERTY(Answer *answerD READ answerD NOTIFY answersChanged)
    Q_PROPERTY(double level READ level WRITE setLevel)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(QString qImg READ qImg WRITE setQImg)
    Q_PROPERTY(QString displayOrder READ displayOrder NOTIFY displayOrderChanged)
public:
    static inline const QString STORED_LETTERS = QStringLiteral("ABCD");

    explicit Question(QObject *parent = nullptr);

    QString question() const { return m_question; }
    void setQuestion(const QString &text);
    double level() const { return m_level; }
    void setLevel(double level) { m_level = level; }
    // Null when the question has none.
    QString hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    // "assets/img/qimg/<file>", or null for a text-only question.
    QString qImg() const { return m_qImg; }
    void setQImg(const QString &path) { m_qImg = path; }

    void setAnswerA(const QString &text, bool correct) { setAnswer(0, text, correct); }
    void setAnswerB(const QString &text, bool correct) { setAnswer(1, text, correct); }
    void setAnswerC(const QString &text, bool correct) { setAnswer(2, text, correct); }
    void setAnswerD(const QString &text, bool correct) { setAnswer(3, text, correct); }
    // Stored order; null until set.
    Answer *answerA() const { return m_answers[0]; }
    Answer *answerB() const { return m_answers[1]; }
    Answer *answerC() const { return m_answers[2]; }
    Answer *answerD() const { return m_answers[3]; }

    // Draws a new display order from random: a permutation of "ABCD" in which, at every step, D has half
    // the weight of each other letter still free.
    void shuffleAnswers(RandomSource &random);
    // The stored letters at display positions A to D; empty until the first shuffle.
    QString displayOrder() const { return m_displayOrder; }
    // The answer shown at a display position. Before the first shuffle the stored order is shown.
    Q_INVOKABLE Answer *getAnswerA() const { return displayed(0); }
    Q_INVOKABLE Answer *getAnswerB() const { return displayed(1); }
    Q_INVOKABLE Answer *getAnswerC() const { return displayed(2); }
    Q_INVOKABLE Answer *getAnswerD() const { return displayed(3); }

signals:
    void questionChanged();
    void answersChanged();
    void displayOrderChanged();

private:
    void setAnswer(int stored, const QString &text, bool correct);
    Answer *displayed(int position) const;

    QString m_question;
    std::array<QPointer<Answer>, 4> m_answers;
    double m_level = 0;
    QString m_hint;
    QString m_qImg;
    QString m_displayOrder;
};
