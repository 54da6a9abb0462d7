/*
 * Draws a random position per level, refusing used ones until an attempt limit, then redraws if it
 * equals the previous draw's position.
 */
#include "QuestionDraw.h"

#include "RandomSource.h"

int QuestionDraw::draw(RandomSource &random, int level, int count, int resetAttempt)
{
    if (count <= 0 || level < 1 || level > int(m_used.size()))
        return -1;
    QList<int> &used = m_used[level - 1];
    int position = 0;
    int attempt = 0;
    do {
        // An empty list contains nothing, so this ends the loop even when every position has been
        // used.
        if (++attempt >= resetAttempt)
            used.clear();
        position = random.draw(count - 1);
    } while (used.contains(position));
    while (count >= 2 && position == m_lastPosition)
        position = random.draw(count - 1);
    m_lastPosition = position;
    used.append(position);
    return position;
}

QList<int> QuestionDraw::usedPositions(int level) const
{
    return level >= 1 && level <= int(m_used.size()) ? m_used[level - 1] : QList<int>();
}
