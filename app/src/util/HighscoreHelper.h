#pragma once

#include <QString>

// Client of the online highscore service. For now only its checksum, which the catalogue, the score
// submission and the player identity share, each with its own secret.
class HighscoreHelper
{
public:
    // The MD5 digest of secret followed by text (both as UTF-8), as 32 lowercase hexadecimal digits.
    static QString generateChecksum(const QString &text, const QString &secret);
};
