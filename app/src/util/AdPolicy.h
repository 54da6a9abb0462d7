#pragma once

#include <QString>
#include <QtGlobal>

// The limits and the rotation of the advertising overlay, as pure rules over what the local database
// and the property file hold. The settings come as the property file's text: an absent or unreadable
// number counts as "none".
class AdPolicy
{
public:
    // Whether an overlay may be shown now, given today's display count and the whole minutes since the
    // last display of today (-1 when there was none). An absent maxDisplayAd never allows one; an absent
    // minDisplayAdTimeDifference allows only the first display of the day.
    static bool mayShow(int countToday, qint64 minutesSinceLast, const QString &maxDisplayAd,
                        const QString &minDisplayAdTimeDifference);
    // The image to show for the stored rotation index: the index itself, or 0 when it lies beyond the
    // last of count images.
    static int currentIndex(int storedIndex, int count);
    // The index to store after showing current: the following image, or 0 after the last.
    static int nextIndex(int current, int count);
};
