#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The row of progress dots of a game with the marker on the current question. Positions are in layout
// units; QML draws the dots and the two marker ellipses at them.
class BulletComponent : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Bullets)
    QML_UNCREATABLE("built by the screen that shows it")
    Q_PROPERTY(QList<int> dots READ dots CONSTANT)
    Q_PROPERTY(int ellipse1X READ ellipse1X NOTIFY markerMoved)
    Q_PROPERTY(int ellipse2X READ ellipse2X NOTIFY markerMoved)
    Q_PROPERTY(QString error READ error NOTIFY markerMoved)
public:
    static inline const QString ILLEGAL_NUMBER_OF_QUESTIONS = QStringLiteral("Illegale Anzahl von Fragen!");
    static constexpr int DOT_SIZE = 5;

    // numberOfQuestions as the property file gives it.
    explicit BulletComponent(int numberOfQuestions, QObject *parent = nullptr);

    // The left edges of the dots: from 20, every 21 units for 10 questions and every 13 otherwise.
    QList<int> dots() const { return m_dots; }
    int ellipse1X() const { return m_ellipse1X; }
    int ellipse2X() const { return m_ellipse2X; }
    // Set when the marker could not be placed: a game of neither 10 nor 15 questions.
    QString error() const { return m_error; }

    // Moves the marker to the dot of the question with that index, from 0. Returns false (and sets
    // error) for a number of questions other than 10 or 15; the marker then stays where it was.
    Q_INVOKABLE bool bulletPos(int index);

signals:
    void markerMoved();

private:
    int m_numberOfQuestions;
    QList<int> m_dots;
    int m_ellipse1X = 16;
    int m_ellipse2X = 19;
    QString m_error;
};
