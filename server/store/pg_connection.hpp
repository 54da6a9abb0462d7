#pragma once
// PostgreSQL connection over libpq. '?' placeholders become $1..$n; statements are prepared once per
// connection. A lost connection is re-opened on the next statement outside a transaction.
#include <string>
#include <unordered_map>

#include "store/connection.hpp"

struct pg_conn;

namespace quiz::store {

class PgConnection final : public Connection {
 public:
  // url: a libpq connection URL (postgresql://...); throws DbError when the server cannot be reached.
  explicit PgConnection(std::string url);
  ~PgConnection() override;

  Dialect dialect() const override { return Dialect::Postgresql; }
  Rows query(std::string_view sql, const Params& params) override;
  void script(std::string_view sql) override;
  void begin(bool write) override;

 private:
  void connect();
  const std::string& prepared(std::string_view sql);

  std::string url_;
  pg_conn* conn_ = nullptr;
  StatementCache<std::string> statements_;  // SQL text -> prepared statement name
};

// The text SQL with each '?' outside quotes replaced by $1, $2, ...
std::string numberPlaceholders(std::string_view sql);

}  // namespace quiz::store
