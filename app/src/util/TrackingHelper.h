#pragma once

#include <QtGlobal>

// Anonymous usage tracking. The game model reports new games and sends collected records every 5 s.
// These calls do nothing yet; recording and sending come with the tracking store and its service client.
class TrackingHelper
{
public:
    // Sends what has been collected; fails silently.
    static void send() {}
    // Records that a new game has started.
    static void trackNewGame() {}
    // Records how long a finished game took, in whole seconds.
    static void timeTrack(int seconds) { Q_UNUSED(seconds) }
};
