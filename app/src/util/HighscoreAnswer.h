#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// What an answer of the highscore service says: its ranking rows and, for a submission, whether the
// name was free and how the competition registration went.
struct HighscoreAnswer {
    // The rows of highscoreWrapperList as HighscoreEntry values (see HighscoreEntry::toList); invalid
    // when the answer has no such array. Elements that are not objects are skipped.
    QVariant list;
    bool nameUnique = false; // false also when the key is missing
    std::optional<bool> inxmailStatus;

    // nullopt (logged) when the body is not a JSON object.
    static std::optional<HighscoreAnswer> parse(const QByteArray &body);
};
