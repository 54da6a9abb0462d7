#pragma once

#include "TestQuiz.h"

#include <QByteArray>
#include <QList>

// A quiz whose model holds a made-up catalogue: for each level 1 to 5 the given number of questions,
// named "L<level>-<n>", and the given game length.
class GameFixture : public TestQuiz
{
public:
    explicit GameFixture(const QList<int> &questionsPerLevel = {10, 10, 10, 10, 10}, int numberOfQuestions = 15,
                         const QByteArray &moreProperties = {});
};
