#pragma once
// SQLite connection: WAL journal, a busy timeout, foreign keys on, prepared statements cached per SQL text.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "store/connection.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace quiz::store {

class SqliteConnection final : public Connection {
 public:
  // Opens (creating when missing) the database file at path; throws DbError on failure.
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;

  Dialect dialect() const override { return Dialect::Sqlite; }
  Rows query(std::string_view sql, const Params& params) override;
  void script(std::string_view sql) override;
  void begin(bool write) override;

  // After each commit, grew is called with the pages the WAL then holds. The connection then never
  // copies the WAL back into the database itself (no checkpoint on the committing thread): that is
  // left to a Checkpointer. Its journal is cut to journalLimitBytes when the WAL starts over.
  void watchWal(std::function<void(int pages)> grew, int64_t journalLimitBytes);

  struct Checkpoint {
    bool whole = false;       // every page of the WAL is in the database file now
    bool startsOver = false;  // whole, and no reader is left in the WAL: the next write starts it over
    int walPages = 0;         // the WAL's pages when it ran (-1: it did not run)
  };
  // Copies the WAL back into the database file; outside a transaction. Passive (wait 0): waits for
  // nobody and copies what no reader still needs from the WAL. Otherwise it waits up to wait (not
  // the busy timeout) for the write lock and for readers of older pages, copies everything, then
  // waits for the readers still in the WAL to leave it, so that the next write starts the WAL over.
  // Does not throw on SQLITE_BUSY (another checkpoint running, the wait too short).
  Checkpoint checkpoint(std::chrono::microseconds wait);
  // Writes the WAL's pages through to the disk, as a checkpoint does before it copies them: one
  // run just before a checkpoint leaves it only the pages written since. Throws DbError.
  void syncWal();

 private:
  sqlite3_stmt* prepare(std::string_view sql);
  [[noreturn]] void fail(int rc, std::string_view what);

  sqlite3* db_ = nullptr;
  std::function<void(int)> walGrew_;
  StatementCache<sqlite3_stmt*> statements_;
};

}  // namespace quiz::store
