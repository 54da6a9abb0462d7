#include "store/migrate.hpp"

#include <ctime>

#include "store/embedded.hpp"

namespace quiz::store {
namespace {

// SQLite enforces foreign keys on every connection of ours, but a script that rebuilds a table
// (the only way to change a key) must drop the old one without its ON DELETE actions firing. Foreign
// keys are off while the scripts run, as SQLite's own recipe for such changes has it (the setting
// cannot change inside a transaction), and each script must leave every reference intact.
class ForeignKeysOff {
 public:
  explicit ForeignKeysOff(Connection& c) : c_(c), sqlite_(c.dialect() == Dialect::Sqlite) {
    if (sqlite_) c_.script("PRAGMA foreign_keys=OFF");
  }
  ~ForeignKeysOff() {
    if (sqlite_) try { c_.script("PRAGMA foreign_keys=ON"); } catch (...) {}
  }
  // Throws DbError when a row refers to a row that is not there.
  void check() {
    if (sqlite_ && !c_.query("PRAGMA foreign_key_check").empty()) throw DbError("a schema script broke a reference");
  }
  ForeignKeysOff(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

 private:
  Connection& c_;
  bool sqlite_;
};

}  // namespace

void migrate(Connection& c, const MigrationSteps& steps) {
  bool pg = c.dialect() == Dialect::Postgresql;
  const auto& scripts = pg ? embedded::postgresqlMigrations() : embedded::sqliteMigrations();
  // Serialise concurrent starts: an advisory lock on PostgreSQL, the write lock on SQLite.
  if (pg) c.query("SELECT pg_advisory_lock(8377)");
  try {
    c.script("CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at BIGINT NOT NULL)");
    ForeignKeysOff keys(c);
    for (const auto& m : scripts) {
      Transaction tx(c, true);
      if (!c.query("SELECT 1 FROM schema_migrations WHERE name = ?", {m.name}).empty()) continue;
      c.script(m.sql);
      if (auto step = steps.find(m.name); step != steps.end()) step->second(c);
      keys.check();
      c.query("INSERT INTO schema_migrations (name, applied_at) VALUES (?, ?)",
              {m.name, int64_t(std::time(nullptr))});
      tx.commit();
    }
  } catch (...) {
    if (pg) c.query("SELECT pg_advisory_unlock(8377)");
    throw;
  }
  if (pg) c.query("SELECT pg_advisory_unlock(8377)");
}

}  // namespace quiz::store
