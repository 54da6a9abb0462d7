/*
 * Runs SQL written with '?' placeholders on PostgreSQL through libpq. A query is prepared under a
 * generated name on its first use, executed with its parameters, and its text results are turned
 * into cells by column type; scripts go to the server unprepared. Failed results end in throwFrom,
 * which picks the exception type from the SQLSTATE.
 */
#include "store/pg_connection.hpp"

#include <libpq-fe.h>

#include <memory>

namespace quiz::store {
namespace {

constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Without a result, as after a failed connect, the message comes from the connection and no
// SQLSTATE is added.
[[noreturn]] void throwFrom(PGresult* res, pg_conn* conn) {
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  // Only the primary message: details could quote the values of a row.
  const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string msg = primary ? primary : PQerrorMessage(conn);
  if (state) msg += std::string(" [") + state + "]";
  // Class 23 holds the integrity constraint violations, e.g. 23505 for a duplicate key, which
  // callers can catch apart from other errors.
  if (state && std::string_view(state).substr(0, 2) == "23") throw ConstraintError(msg);
  throw DbError(msg);
}

// Relies on query asking for results in text format: a boolean arrives as "t" or "f", an integer
// as digits and a bytea escaped. Types not listed stay text.
Cell cellOf(PGresult* res, int r, int c) {
  if (PQgetisnull(res, r, c)) return std::monostate{};
  const char* v = PQgetvalue(res, r, c);
  switch (PQftype(res, c)) {
    case kBool: return int64_t(v[0] == 't');
    case kInt2: case kInt4: case kInt8: return int64_t(std::stoll(v));
    case kBytea: {
      size_t n = 0;
      // libpq allocates the unescaped buffer, so it is copied with its length (the bytes may
      // contain zeros) and released with PQfreemem.
      unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
      std::string bytes(reinterpret_cast<char*>(raw), n);
      PQfreemem(raw);
      return bytes;
    }
    default: return std::string(v, PQgetlength(res, r, c));
  }
}

}  // namespace

// For example, "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2". A doubled
// quote inside a literal closes and reopens it at once, so the state stays right.
std::string numberPlaceholders(std::string_view sql) {
  std::string out;
  int n = 0;
  char quote = 0;
  for (char ch : sql) {
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
    } else if (ch == '?') {
      out += '$' + std::to_string(++n);
      continue;
    }
    out += ch;
  }
  return out;
}

PgConnection::PgConnection(std::string url) : url_(std::move(url)) { connect(); }

PgConnection::~PgConnection() {
  if (conn_) PQfinish(conn_);
}

void PgConnection::connect() {
  if (conn_) PQfinish(conn_);
  // Prepared statements live in the server's session, so names from the old connection mean
  // nothing to the new one.
  statements_.clear();
  conn_ = PQconnectdb(url_.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) throwFrom(nullptr, conn_);
  Result r(PQexec(conn_, "SET client_min_messages = warning"), PQclear);
}

const std::string& PgConnection::prepared(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  std::string name = "s" + std::to_string(statements_.size());
  // No parameter types are given, so the server infers them from the SQL. The name is cached only
  // after the prepare succeeded.
  Result r(PQprepare(conn_, name.c_str(), numberPlaceholders(sql).c_str(), 0, nullptr), PQclear);
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throwFrom(r.get(), conn_);
  return statements_.emplace(std::string(sql), std::move(name)).first->second;
}

Rows PgConnection::query(std::string_view sql, const Params& params) {
  if (PQstatus(conn_) != CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INTRANS) connect();
  const std::string& name = prepared(sql);
  std::vector<std::string> texts(params.size());
  // A parameter left at nullptr is sent as NULL. The other pointers lead into texts, which is
  // sized beforehand so that its strings do not move.
  std::vector<const char*> values(params.size(), nullptr);
  std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    if (auto v = std::get_if<int64_t>(&p)) texts[i] = std::to_string(*v);
    else if (auto s = std::get_if<std::string>(&p)) texts[i] = *s;
    else if (auto b = std::get_if<Blob>(&p)) { texts[i] = b->bytes; formats[i] = 1; }
    else continue;
    values[i] = texts[i].data();
    lengths[i] = int(texts[i].size());
  }
  Result res(PQexecPrepared(conn_, name.c_str(), int(params.size()), values.data(), lengths.data(),
                            formats.data(), 0),
             PQclear);
  auto status = PQresultStatus(res.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throwFrom(res.get(), conn_);
  Rows rows;
  int nr = PQntuples(res.get()), nc = PQnfields(res.get());
  rows.resize(nr);
  for (int r = 0; r < nr; ++r) {
    rows[r].cells.reserve(nc);
    for (int c = 0; c < nc; ++c) rows[r].cells.push_back(cellOf(res.get(), r, c));
  }
  return rows;
}

void PgConnection::script(std::string_view sql) {
  // PQexec accepts several statements in one string, which a prepared statement cannot hold.
  Result res(PQexec(conn_, std::string(sql).c_str()), PQclear);
  auto status = PQresultStatus(res.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throwFrom(res.get(), conn_);
}

// The write flag changes nothing here: the transaction starts the same way for reads and writes.
void PgConnection::begin(bool) { query("BEGIN", {}); }

}  // namespace quiz::store
