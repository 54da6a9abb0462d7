#pragma once
#include <optional>
#include <string>

#include "store/pool.hpp"
#include "store/types.hpp"

namespace quiz::store {

struct NewScore {
  Player player;
  std::string name;
  NameKeys nameKeys;  // no other player of the quiz may hold either key
  int64_t points = 0;
  std::optional<int64_t> groupId;
  std::optional<std::string> email;  // stored as the player's registration for groupId
  int64_t now = 0;
  // What tells this submission from a repeat of a saved one, and the player's pace.
  std::optional<std::string> key;  // the Idempotency-Key the client sent
  std::string valueDigest;         // a digest of the submitted value and checksum
};

// Which earlier saved submissions a new one is checked against. A time of 0 switches a check off.
struct SubmissionRules {
  int64_t keysSince = 0;     // a saved submission with the same key at or after this is repeated
  int64_t repeatsSince = 0;  // without a key: one with the same value digest at or after this
  int64_t lastGameAfter = 0; // a saved game after this is too recent for another one
  int64_t daySince = 0;      // the games saved at or after this count against gamesPerDay
  int64_t gamesPerDay = 0;   // 0: no daily cap
};

// A repeated submission: where the saved one went and whether it registered an address.
struct Repeated {
  int64_t groupId = 0;  // 0: the public ranking
  bool registered = false;
};

// GroupGone: the score's group was deleted since the request found it. KeyReused: the player's
// saved submission with the same key had another value, checksum or group.
enum class SaveResult { Saved, NameTaken, Repeated, TooFast, GroupGone, KeyReused };

// A submission saved with others in one call (saveAllIn): what saveIn takes, and what it gave.
struct BatchedSave {
  const NewScore* score = nullptr;
  SubmissionRules rules;
  SaveResult result = SaveResult::Saved;
  SavedTotal saved;    // when Saved
  Repeated repeated;   // when Repeated
};

// Scores and the totals kept beside them. A saved score and its totals are one transaction.
class ScoreRepo {
 public:
  explicit ScoreRepo(Pool& pool) : pool_(pool) {}
  // Sets the player's name and stores the score; NameTaken (nothing stored) when another player of
  // the quiz holds one of the name's keys (a name the player holds already is left as it is stored,
  // keys and all). When saved, fills *saved if given. Before anything else GroupGone (nothing
  // stored) when the score's group is no longer there. With rules: KeyReused (nothing stored) when
  // the key was saved with another submission, Repeated (nothing stored, *repeated filled if given)
  // when the submission repeats a saved one, else TooFast (nothing stored) when the player's last
  // saved game is too recent or the day is full. The checks and the save are one transaction, so
  // concurrent submissions cannot both pass, and a group's deletion comes wholly before or after.
  SaveResult save(const NewScore& s, SavedTotal* saved = nullptr, const SubmissionRules& rules = {},
                  Repeated* repeated = nullptr);
  // The same inside the caller's writing transaction on c (the writer's batch). It writes nothing
  // unless it saves; when it throws part way, the caller undoes what it wrote. On SQLite it checks
  // before it writes; on PostgreSQL it is one call of the database's function, where a broken
  // constraint (a name another process just took) ends the caller's transaction.
  static SaveResult saveIn(Connection& c, const NewScore& s, SavedTotal* saved, const SubmissionRules& rules,
                           Repeated* repeated);
  // PostgreSQL only, inside the caller's writing transaction: saves saves[0], saves[1], ... as
  // saveIn would one after another, in one call of the database's function, as many of them as
  // have players that differ (at least the first); fills their results and returns how many.
  static size_t saveAllIn(Connection& c, const std::vector<BatchedSave*>& saves);
  // Forgets the submissions saved before the time (their keys no longer replay); returns how many.
  int64_t forgetSubmissions(int64_t before);

 private:
  Pool& pool_;
};

// Inside the caller's transaction, as its first step: deletes the scores of a group (of one player, when given) and
// brings every affected total back in line with the scores that remain; such a total counts as reached by
// the last of them with points.
void removeGroupScores(Connection& c, int64_t groupId, std::optional<int64_t> playerId);

}  // namespace quiz::store
