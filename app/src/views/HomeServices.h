#pragma once

#include <QString>

#include <functional>

// The two back-end services the home screen calls during start-up. The defaults use the identity and
// group clients; a test may replace either.
struct HomeServices {
    // Asks for a new player id; ready gets a verified uid, failed runs when the request failed.
    std::function<void(std::function<void(const QString &uid)> ready, std::function<void()> failed)> fetchUid;
    // Refreshes the model's list of highscore groups of the player; the answer is not reported.
    std::function<void(const QString &uid)> loadHighscoreGroups;

    static HomeServices &instance();
    // Back to the defaults.
    static void reset();
};
