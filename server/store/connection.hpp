#pragma once
// One database connection with the small surface every store query needs.
// SQL is written once, with '?' placeholders; each backend maps it to its own dialect.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quiz::store {

struct Blob {
  std::string bytes;
};

using Param = std::variant<std::monostate, int64_t, std::string, Blob>;
using Params = std::vector<Param>;

// A result cell: NULL, an integer (integer and boolean columns) or text/bytes (everything else).
using Cell = std::variant<std::monostate, int64_t, std::string>;

struct Row {
  std::vector<Cell> cells;
  bool isNull(size_t i) const { return std::holds_alternative<std::monostate>(cells.at(i)); }
  int64_t integer(size_t i) const;    // 0 for NULL; text is parsed
  std::string text(size_t i) const;   // "" for NULL; integers are printed
};
using Rows = std::vector<Row>;

// Thrown for every database failure; the caller's transaction is then rolled back.
struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown when a statement breaks a UNIQUE or PRIMARY KEY constraint.
struct ConstraintError : DbError {
  using DbError::DbError;
};

enum class Dialect { Sqlite, Postgresql };

// A connection's prepared statements by their SQL text, found by the text as a query passes it,
// without copying it into a key.
struct SqlTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view sql) const { return std::hash<std::string_view>()(sql); }
};
template <typename Statement>
using StatementCache = std::unordered_map<std::string, Statement, SqlTextHash, std::equal_to<>>;

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Dialect dialect() const = 0;
  // Runs one statement; returns its rows (none for statements without a result).
  virtual Rows query(std::string_view sql, const Params& params = {}) = 0;
  // Runs a script of several statements without parameters (schema scripts).
  virtual void script(std::string_view sql) = 0;
  // Starts a transaction; a writing one takes the write lock at once (SQLite) so it cannot deadlock.
  virtual void begin(bool write) = 0;
  void commit() { query("COMMIT"); }
  void rollback() { query("ROLLBACK"); }
};

// Rolls back on scope exit unless commit() was called.
class Transaction {
 public:
  Transaction(Connection& c, bool write) : c_(c) { c_.begin(write); }
  ~Transaction() {
    if (!done_) try { c_.rollback(); } catch (...) {}
  }
  void commit() { c_.commit(); done_ = true; }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Connection& c_;
  bool done_ = false;
};

}  // namespace quiz::store
