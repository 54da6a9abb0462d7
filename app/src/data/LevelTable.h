#pragma once

// Which difficulty level (1 to 5) each question of a game is at. A game has 10 or 15 questions:
//     question  1-3  4-5  6-7  8  9  10-11  12-14  15
//     of 10      1    2    3   4  4    5     -1    -1
//     of 15      1    1    2   2  3    3      4     5
namespace LevelTable {

inline bool isValidGameLength(int numberOfQuestions)
{
    return numberOfQuestions == 10 || numberOfQuestions == 15;
}

// -1 for a question number outside the table or a game length other than 10 or 15.
inline int levelOf(int questionNumber, int numberOfQuestions)
{
    static constexpr int OF_10[] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, -1, -1, -1, -1};
    static constexpr int OF_15[] = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5};
    if (!isValidGameLength(numberOfQuestions) || questionNumber < 1 || questionNumber > 15)
        return -1;
    return (numberOfQuestions == 10 ? OF_10 : OF_15)[questionNumber - 1];
}

} // namespace LevelTable
