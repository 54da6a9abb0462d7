#include "store/migrate.hpp"

#include <ctime>

#include "store/embedded.hpp"

namespace quiz::store {

void migrate(Connection& c) {
  bool pg = c.dialect() == Dialect::Postgresql;
  const auto& scripts = pg ? embedded::postgresqlMigrations() : embedded::sqliteMigrations();
  // Serialise concurrent starts: an advisory lock on PostgreSQL, the write lock on SQLite.
  if (pg) c.query("SELECT pg_advisory_lock(8377)");
  try {
    c.script("CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at BIGINT NOT NULL)");
    for (const auto& m : scripts) {
      Transaction tx(c, true);
      if (!c.query("SELECT 1 FROM schema_migrations WHERE name = ?", {m.name}).empty()) continue;
      c.script(m.sql);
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
