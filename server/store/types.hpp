#pragma once
// Records the stores hand out. Times are milliseconds since 1970-01-01 UTC.
#include <cstdint>
#include <optional>
#include <string>

namespace quiz::store {

struct Quiz {
  std::string id;       // the quizId of the app's property file
  int64_t number = 0;   // the same quiz as a whole number
  int64_t maxPoints = 0;
  std::string scoreSalt;
  std::string uidSalt;
};

struct Player {
  int64_t id = 0;
  std::string quizId;
  std::string uid;
  std::string name;  // empty until the first saved score
};

// The keys under which a player's name is unique in its quiz (empty: none); see service/names.hpp.
struct NameKeys {
  std::string skeleton;
  std::string foldedSkeleton;
};

struct Group {
  int64_t id = 0;
  std::string quizId;
  std::string title;
  std::string code;  // empty for competition groups
  bool competition = false;
  bool playable = false;
  std::optional<int64_t> ownerId;
  std::string ownerUid;
};

// One row of a ranking before places and the caller's mark are decided.
struct RankRow {
  int64_t playerId = 0;
  std::string name;
  int64_t points = 0;
  int64_t playedAt = 0;
  // Orders rows of equal points, earlier first: the id of the score that brought a total to its
  // points, or a game's own score id.
  int64_t arrival = 0;
  int64_t place = 0;  // filled only where the store computes it (a caller's own row)
};

// The player's row in the ranking a saved score went into (its group, else the public one) as the
// save left it, and the quiz's ranking version that the save raised.
// game: the saved game as a row of the games lists; its arrival (the score's id) is 0 where the
// store does not tell it.
struct SavedTotal {
  int64_t version = 0;
  RankRow row;
  RankRow game;
};

}  // namespace quiz::store
