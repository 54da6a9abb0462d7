#pragma once

#include <QtGlobal>

// What an open question is worth: 500 + 100 per question number, minus 20 per second since it was
// drawn (seconds rounded to the nearest whole, halves up), never below 50. A clock that was set back
// before the draw makes it worth 0.
namespace QuestionWorth {

inline constexpr int FLOOR = 50;

inline int atStart(int questionNumber)
{
    return 500 + 100 * questionNumber;
}

inline int at(int questionNumber, qint64 drawnAt, qint64 now)
{
    if (now < drawnAt)
        return 0;
    const qint64 seconds = (now - drawnAt + 500) / 1000;
    const qint64 worth = atStart(questionNumber) - 20 * seconds;
    return worth < FLOOR ? FLOOR : int(worth);
}

} // namespace QuestionWorth
