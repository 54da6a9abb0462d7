#pragma once

#include <QList>

#include <array>

class RandomSource;

// Draws catalogue positions for the levels 1 to 5 so that a level's questions are not repeated, across
// games, for as long as the app runs:
// - draws hitting positions already used at the level are refused, up to resetAttempt - 1 in a row; the
//   resetAttempt-th attempt forgets the level's used positions and is always taken;
// - with two or more questions at the level, the position of the previous draw (of any level) is never
//   drawn twice in a row.
class QuestionDraw
{
public:
    static constexpr int NEW_QUESTION_RESET_ATTEMPT = 30;
    static constexpr int ALTERNATIVE_RESET_ATTEMPT = 10;

    // A position in [0, count) at level 1 to 5 drawn from random, remembered as used; -1 when count is
    // 0 or the level lies outside 1 to 5.
    int draw(RandomSource &random, int level, int count, int resetAttempt);

    QList<int> usedPositions(int level) const;

private:
    std::array<QList<int>, 5> m_used;
    int m_lastPosition = -1;
};
