/*
 * Stores groups and their memberships in SQL that both backends run, with a separate branch where
 * PostgreSQL needs a row or advisory lock. Lookups share one SELECT and one row mapping, so the
 * column order ties them together. Each operation takes its own connection from the pool; those of
 * several statements open a writing transaction, which rolls back on any exit before commit().
 * Refusals and missing groups come back as values, while other database failures leave as DbError.
 */
#include "store/groups.hpp"

#include "store/scores.hpp"

namespace quiz::store {
namespace {

// groupOf reads these columns by position, so a change here must be matched there. The LEFT JOIN
// keeps groups without an owner, such as competitions. The trailing space lets callers append
// their WHERE directly.
constexpr const char* kSelect =
    "SELECT g.id, g.quiz_id, g.title, g.code, g.is_competition, g.is_playable, g.owner_id, p.uid "
    "FROM score_groups g LEFT JOIN players p ON p.id = g.owner_id ";

// A NULL code or owner uid becomes "", but a NULL owner id stays nullopt, so it can't be taken for
// player 0.
Group groupOf(const Row& r) {
  Group g{r.integer(0), r.text(1), r.text(2), r.text(3), r.integer(4) != 0, r.integer(5) != 0, std::nullopt,
          r.text(7)};
  if (!r.isNull(6)) g.ownerId = r.integer(6);
  return g;
}

std::vector<Group> groupsOf(const Rows& rows) {
  std::vector<Group> out;
  for (const Row& r : rows) out.push_back(groupOf(r));
  return out;
}

std::optional<Group> first(const Rows& rows) {
  if (rows.empty()) return std::nullopt;
  return groupOf(rows.front());
}

}  // namespace

// Runs inside the caller's transaction and reads the new row back on the same connection, which
// sees it before the commit; that also fetches the owner's uid. A competition starts out not
// playable, any other group playable.
std::optional<Group> GroupRepo::insert(Connection& c, const std::string& quizId, const std::string& title,
                                       const std::string& titleKey, const Param& code, bool competition,
                                       const Param& owner, int64_t now) {
  auto id = c.query(
      "INSERT INTO score_groups (quiz_id, title, title_key, code, is_competition, is_playable, owner_id, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      {quizId, title, titleKey, code, int64_t(competition), int64_t(!competition), owner, now});
  return first(c.query(std::string(kSelect) + "WHERE g.id = ?", {id.front().integer(0)}));
}

std::variant<Group, GroupRefusal> GroupRepo::createOwned(const std::string& quizId, const std::string& title,
                                                         const std::string& titleKey,
                                                         const std::function<std::string()>& newCode, int64_t ownerId,
                                                         unsigned maxOwned, int64_t now) {
  // Each attempt uses a fresh transaction: a failed statement leaves a PostgreSQL transaction
  // unusable, and tx, declared after c, rolls back before the connection is let go.
  for (int attempt = 0; attempt < 20; ++attempt) {
    auto c = pool_.acquire();
    Transaction tx(*c, true);
    // SQLite's write lock puts the creations one after another; on PostgreSQL two creations of one owner
    // could both count one below the cap, so they wait for each other on a lock of the owner's id.
    if (maxOwned && c->dialect() == Dialect::Postgresql) c->query("SELECT pg_advisory_xact_lock(?)", {ownerId});
    if (!c->query("SELECT 1 FROM score_groups WHERE quiz_id = ? AND title_key = ?", {quizId, titleKey}).empty())
      return GroupRefusal::TitleTaken;
    // maxOwned 0 means no cap. With a cap of 3, an owner of 2 groups may create one more and an
    // owner of 3 is refused. The count spans all quizzes.
    if (maxOwned &&
        c->query("SELECT COUNT(*) FROM score_groups WHERE owner_id = ?", {ownerId}).front().integer(0) >= maxOwned)
      return GroupRefusal::TooManyOwned;
    try {
      auto g = insert(*c, quizId, title, titleKey, newCode(), false, ownerId, now);
      // The owner becomes a member in the same transaction, so the group is never visible without
      // that membership.
      c->query("INSERT INTO memberships (group_id, player_id) VALUES (?, ?)", {g->id, ownerId});
      tx.commit();
      return *g;
    } catch (const ConstraintError&) {
      // A code drawn twice, or the same title created at the same moment: look again.
    }
  }
  // Reached only after 20 constraint failures; any other DbError leaves the loop at once.
  throw DbError("no free group code");
}

std::optional<Group> GroupRepo::createCompetition(const std::string& quizId, const std::string& title,
                                                  const std::string& titleKey, int64_t now) {
  auto c = pool_.acquire();
  Transaction tx(*c, true);
  try {
    auto g = insert(*c, quizId, title, titleKey, Param(), true, Param(), now);
    tx.commit();
    return g;
  } catch (const ConstraintError&) {
    // No retry as in createOwned: no code is drawn here, so a second try would insert the same
    // values.
    return std::nullopt;
  }
}

std::optional<Group> GroupRepo::byId(int64_t id) {
  return first(pool_.acquire()->query(std::string(kSelect) + "WHERE g.id = ?", {id}));
}

// Groups with a NULL code never match, not even for "", since SQL equality with NULL is not true.
std::optional<Group> GroupRepo::byCode(const std::string& code) {
  return first(pool_.acquire()->query(std::string(kSelect) + "WHERE g.code = ?", {code}));
}

// False means the group does not exist; joining again changes nothing and still returns true.
bool GroupRepo::join(int64_t groupId, int64_t playerId) {
  auto c = pool_.acquire();
  Transaction tx(*c, true);
  // Looked at inside the write: SQLite holds the write lock, so a deletion is wholly before or after;
  // PostgreSQL locks the row until the commit, after a deletion under way has ended.
  const char* group = c->dialect() == Dialect::Postgresql ? "SELECT 1 FROM score_groups WHERE id = ? FOR KEY SHARE"
                                                          : "SELECT 1 FROM score_groups WHERE id = ?";
  if (c->query(group, {groupId}).empty()) return false;
  c->query("INSERT INTO memberships (group_id, player_id) VALUES (?, ?) ON CONFLICT DO NOTHING", {groupId, playerId});
  tx.commit();
  return true;
}

bool GroupRepo::isMember(int64_t groupId, int64_t playerId) {
  return !pool_.acquire()
              ->query("SELECT 1 FROM memberships WHERE group_id = ? AND player_id = ?", {groupId, playerId})
              .empty();
}

// Competitions are listed for every player without a membership row, so isMember can be false for
// a group returned here. They come first, then the joined groups, each part by id.
std::vector<Group> GroupRepo::forPlayer(const std::string& quizId, int64_t playerId) {
  return groupsOf(pool_.acquire()->query(
      std::string(kSelect) +
          "WHERE g.quiz_id = ? AND (g.is_competition = 1 OR g.id IN "
          "(SELECT group_id FROM memberships WHERE player_id = ?)) ORDER BY g.is_competition DESC, g.id",
      {quizId, playerId}));
}

std::vector<Group> GroupRepo::list(const std::string& quizId) {
  return groupsOf(pool_.acquire()->query(std::string(kSelect) + "WHERE g.quiz_id = ? ORDER BY g.id", {quizId}));
}

// RETURNING yields a row even if the flag already had this value, so false means only that no
// group has the id.
bool GroupRepo::setPlayable(int64_t id, bool playable) {
  return !pool_.acquire()
              ->query("UPDATE score_groups SET is_playable = ? WHERE id = ? RETURNING id", {int64_t(playable), id})
              .empty();
}

// One transaction, so a failure at any step leaves the group and its rows as they were.
void GroupRepo::remove(int64_t groupId) {
  auto c = pool_.acquire();
  Transaction tx(*c, true);
  removeGroupScores(*c, groupId, std::nullopt);
  c->query("DELETE FROM registrations WHERE group_id = ?", {groupId});
  c->query("DELETE FROM memberships WHERE group_id = ?", {groupId});
  c->query("DELETE FROM score_groups WHERE id = ?", {groupId});
  tx.commit();
}

// The group row is untouched: an owner who leaves remains its owner, and it still counts towards
// the cap in createOwned.
void GroupRepo::leave(int64_t groupId, int64_t playerId) {
  auto c = pool_.acquire();
  Transaction tx(*c, true);
  removeGroupScores(*c, groupId, playerId);
  c->query("DELETE FROM memberships WHERE group_id = ? AND player_id = ?", {groupId, playerId});
  tx.commit();
}

}  // namespace quiz::store
