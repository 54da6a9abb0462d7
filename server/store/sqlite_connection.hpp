#pragma once
// SQLite connection: WAL journal, a busy timeout, foreign keys on, prepared statements cached per SQL text.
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

 private:
  sqlite3_stmt* prepare(std::string_view sql);
  [[noreturn]] void fail(int rc, std::string_view what);

  sqlite3* db_ = nullptr;
  std::function<void(int)> walGrew_;
  StatementCache<sqlite3_stmt*> statements_;
};

}  // namespace quiz::store
