#pragma once

#include "TestQuiz.h"

#include <QByteArray>
#include <QList>

class Question;

// A quiz whose model holds a made-up catalogue: for each level 1 to 5 the given number of questions,
// named "L<level>-<n>", and the given game length.
class GameFixture : public TestQuiz
{
public:
    // The letter index (0 to 3, A to D) under which the question shows its correct answer; -1 for none.
    static int correctIndex(const Question *question);

    explicit GameFixture(const QList<int> &questionsPerLevel = {10, 10, 10, 10, 10}, int numberOfQuestions = 15,
                         const QByteArray &moreProperties = {});
};
