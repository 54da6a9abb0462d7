/*
 * Turns a database URL into a ready Store. The scheme picks a connection factory, the pool is
 * built on it and the schema is migrated through one of its connections; only then does the Store
 * get the pool, a further connection and, for SQLite, the checkpointer.
 */
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "service/names.hpp"
#include "store/migrate.hpp"
#include "store/pg_connection.hpp"
#include "store/sqlite_connection.hpp"
#include "store/store.hpp"

namespace quiz::store {

std::unique_ptr<Store> openStore(const std::string& url, size_t poolSize, const WriterOptions& writer) {
  Pool::Factory factory;
  std::unique_ptr<Checkpointer> checkpointer;
  if (url.rfind("sqlite:", 0) == 0) {
    std::string path = url.substr(7);
    if (path.empty()) throw std::invalid_argument("sqlite: needs a file name");
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    // The WAL's frames are pages of 4 KiB (SQLite's default page size, which the schema keeps).
    int restartPages = int(std::max<int64_t>(writer.journalSizeLimitBytes / 4096, 0));
    // Made directly and not by the factory, so the checkpointer's own connection has no WAL watch.
    checkpointer = std::make_unique<Checkpointer>(std::make_unique<SqliteConnection>(path), writer.checkpointPages,
                                                  restartPages);
    // The factory outlives this function, so it copies the path. cp stays valid when checkpointer
    // is moved into the Store, since the move leaves the object itself in place.
    factory = [path, cp = checkpointer.get(), limit = writer.journalSizeLimitBytes] {
      auto c = std::make_unique<SqliteConnection>(path);
      c->watchWal([cp](int pages) { cp->walGrew(pages); }, limit);
      return c;
    };
  } else if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    factory = [url] { return std::make_unique<PgConnection>(url); };
  } else {
    throw std::invalid_argument("unknown database URL scheme (use sqlite:<file> or postgresql://...)");
  }
  auto pool = std::make_unique<Pool>(factory, poolSize);
  // The key must equal the script's name, or migrate finds no step for it and stored names get no
  // keys.
  migrate(*pool->acquire(), {{"008_name_keys.sql", [](Connection& c) { keyStoredNames(c, service::nameKeys); }}});
  return std::make_unique<Store>(std::move(pool), factory(), writer.batchMax, std::move(checkpointer));
}

}  // namespace quiz::store
