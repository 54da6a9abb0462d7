#pragma once
// SQLite connection: WAL journal, a busy timeout, foreign keys on, prepared statements cached per SQL text.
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

 private:
  sqlite3_stmt* prepare(std::string_view sql);
  [[noreturn]] void fail(int rc, std::string_view what);

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace quiz::store
