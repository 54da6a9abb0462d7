/*
 * Decides from a day's count, the minutes since the last display and two texts whether an overlay
 * may appear, and steps an index round a set of images, keeping no state of its own.
 */
#include "AdPolicy.h"

namespace {
// The property file's number reading; ok is false for an absent or unreadable value.
qint64 number(const QString &text, bool *ok)
{
    // Base 0 lets the prefix choose the notation: "0x10" reads as 16 and "010" as 8.
    return text.trimmed().toLongLong(ok, 0);
}
} // namespace

bool AdPolicy::mayShow(int countToday, qint64 minutesSinceLast, const QString &maxDisplayAd,
                       const QString &minDisplayAdTimeDifference)
{
    bool maxOk = false;
    const qint64 max = number(maxDisplayAd, &maxOk);
    // With a maximum of 3, counts 0 to 2 go on to the time check and 3 is refused.
    if (!maxOk || countToday >= max)
        return false;
    if (minutesSinceLast == -1)
        return true;
    bool minOk = false;
    const qint64 min = number(minDisplayAdTimeDifference, &minOk);
    return minOk && minutesSinceLast >= min;
}

int AdPolicy::currentIndex(int storedIndex, int count)
{
    return storedIndex > count - 1 ? 0 : storedIndex;
}

int AdPolicy::nextIndex(int current, int count)
{
    const int next = current + 1;
    return next < count ? next : 0;
}
