#pragma once
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/pool.hpp"
#include "store/types.hpp"

namespace quiz::store {

// Why a player's group was not created.
enum class GroupRefusal {
  TitleTaken,    // the quiz has a group with the same title key
  TooManyOwned,  // the player owns as many groups as allowed
};

// Highscore groups: players' own groups (owner, members, join code) and competition groups.
class GroupRepo {
 public:
  explicit GroupRepo(Pool& pool) : pool_(pool) {}
  // A player's new group, owned and joined by the player, with a code drawn from newCode (drawn
  // again on a collision), unless the player owns maxOwned groups already (0: no cap). The count and
  // the insert are one transaction, and on PostgreSQL the creations of one owner wait for each other,
  // so concurrent requests never pass the cap.
  std::variant<Group, GroupRefusal> createOwned(const std::string& quizId, const std::string& title,
                                                const std::string& titleKey, const std::function<std::string()>& newCode,
                                                int64_t ownerId, unsigned maxOwned, int64_t now);
  // A competition group: no owner, no code, not playable until released. nullopt when the title is taken.
  std::optional<Group> createCompetition(const std::string& quizId, const std::string& title,
                                         const std::string& titleKey, int64_t now);
  std::optional<Group> byId(int64_t id);
  std::optional<Group> byCode(const std::string& code);
  // Joining twice is harmless; false (nothing stored) when the group is no longer there, also when
  // its deletion was under way as the player joined.
  bool join(int64_t groupId, int64_t playerId);
  bool isMember(int64_t groupId, int64_t playerId);
  // The quiz's competition groups, then the groups the player owns or joined; each part by id.
  std::vector<Group> forPlayer(const std::string& quizId, int64_t playerId);
  std::vector<Group> list(const std::string& quizId);
  bool setPlayable(int64_t id, bool playable);  // false for an unknown group
  // Deletes the group with its members, scores and registrations.
  void remove(int64_t groupId);
  // Removes a member and that member's scores in the group.
  void leave(int64_t groupId, int64_t playerId);

 private:
  std::optional<Group> insert(Connection& c, const std::string& quizId, const std::string& title,
                              const std::string& titleKey, const Param& code, bool competition,
                              const Param& owner, int64_t now);
  Pool& pool_;
};

}  // namespace quiz::store
