#pragma once

#include "Question.h"

#include <QList>
#include <QObject>

#include <map>

// The question catalogue as the game reads it: for each level number, its questions in file order.
// Owns its questions. A level can be present with no questions (a line that was no question still
// names its level); NaN is a level of its own, sorted last.
class QuestionCatalogue : public QObject
{
    Q_OBJECT
public:
    explicit QuestionCatalogue(QObject *parent = nullptr);

    // Creates the level's list when it is absent.
    void addLevel(double level);
    // Takes ownership and appends to the question's level.
    void append(Question *question);

    bool hasLevel(double level) const;
    // Empty for an absent level.
    QList<Question *> questionsAt(double level) const;
    QList<double> levels() const;
    int size() const { return m_size; }

private:
    struct LevelLess {
        bool operator()(double a, double b) const;
    };
    std::map<double, QList<Question *>, LevelLess> m_levels;
    int m_size = 0;
};
