#pragma once
// What a group title may be, and a group as the app receives it.
#include <nlohmann/json.hpp>
#include <string>

#include "store/types.hpp"

namespace quiz::service {

enum class TitleCheck { Ok, BadLength, BadText };

// Titles are 1 to 40 characters of valid UTF-8 without control characters, and without the invisible
// characters and bidirectional controls that names may not hold (hasUnsafeCharacter): BadText otherwise.
TitleCheck checkTitle(const std::string& title);

// {id, title, code?, isCompetition, isPlayable, quizUid?} as the player viewerId receives it: code only
// where the group has one, quizUid only for its owner. The uid is the owner's only credential, so a
// member's copy says nothing of the owner.
nlohmann::json groupJson(const store::Group& g, int64_t viewerId);

// May the player put scores into the group? It must be playable and a competition group or one
// the player created or joined (isMember).
bool mayPlayIn(const store::Group& g, bool isMember);

}  // namespace quiz::service
