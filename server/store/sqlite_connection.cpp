#include "store/sqlite_connection.hpp"

#include <sqlite3.h>

#include <thread>

namespace quiz::store {

namespace {
constexpr int kBusyTimeoutMs = 10000;
}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
  // SQLite's count of its memory in use takes a mutex of the whole process at every allocation,
  // dozens per query; nothing reads the count. Set once, before the first connection opens.
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configured;
  int rc = sqlite3_open_v2(path.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) fail(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // WAL with synchronous=NORMAL keeps every committed transaction across a crash of the process.
  script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
         "PRAGMA cache_size=-65536; PRAGMA mmap_size=1073741824;");
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

void SqliteConnection::fail(int rc, std::string_view what) {
  std::string msg = std::string(what) + ": " + sqlite3_errmsg(db_);
  if ((rc & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(msg);
  throw DbError(msg);
}

sqlite3_stmt* SqliteConnection::prepare(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc, "prepare");
  statements_.emplace(std::string(sql), stmt);
  return stmt;
}

Rows SqliteConnection::query(std::string_view sql, const Params& params) {
  sqlite3_stmt* stmt = prepare(sql);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  for (size_t i = 0; i < params.size(); ++i) {
    int n = int(i + 1);
    const Param& p = params[i];
    if (auto v = std::get_if<int64_t>(&p)) sqlite3_bind_int64(stmt, n, *v);
    else if (auto s = std::get_if<std::string>(&p)) sqlite3_bind_text(stmt, n, s->data(), int(s->size()), SQLITE_STATIC);
    else if (auto b = std::get_if<Blob>(&p)) sqlite3_bind_blob(stmt, n, b->bytes.data(), int(b->bytes.size()), SQLITE_STATIC);
    else sqlite3_bind_null(stmt, n);
  }
  Rows rows;
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3_reset(stmt);
      fail(rc, "step");
    }
    Row row;
    int cols = sqlite3_column_count(stmt);
    row.cells.reserve(cols);
    for (int c = 0; c < cols; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL: row.cells.emplace_back(std::monostate{}); break;
        case SQLITE_INTEGER: row.cells.emplace_back(int64_t(sqlite3_column_int64(stmt, c))); break;
        default: {
          auto data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
          row.cells.emplace_back(std::string(data ? data : "", sqlite3_column_bytes(stmt, c)));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(stmt);
  return rows;
}

void SqliteConnection::script(std::string_view sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : "script failed";
    sqlite3_free(err);
    throw DbError(msg);
  }
}

void SqliteConnection::watchWal(std::function<void(int)> grew, int64_t journalLimitBytes) {
  walGrew_ = std::move(grew);
  // A WAL hook replaces SQLite's own, which would checkpoint on the committing connection.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteConnection*>(self)->walGrew_(pages);
        return SQLITE_OK;
      },
      this);
  query("PRAGMA journal_size_limit = " + std::to_string(journalLimitBytes), {});
  // The writer's savepoints keep what they may undo in memory rather than in a temporary file.
  query("PRAGMA temp_store = MEMORY", {});
}

SqliteConnection::Checkpoint SqliteConnection::checkpoint(std::chrono::microseconds wait) {
  using Clock = std::chrono::steady_clock;
  const bool passive = wait.count() <= 0;
  Clock::time_point until = Clock::now() + wait;
  if (!passive) {
    // Short naps instead of the busy timeout's (1 ms, then longer): the readers waited for are
    // single requests, gone within a fraction of a millisecond.
    sqlite3_busy_handler(
        db_,
        [](void* until, int) {
          if (Clock::now() >= *static_cast<Clock::time_point*>(until)) return 0;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          return 1;
        },
        &until);
  }
  int log = -1, copied = -1;
  int mode = passive ? SQLITE_CHECKPOINT_PASSIVE : SQLITE_CHECKPOINT_RESTART;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &log, &copied);
  if (!passive) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) fail(rc, "checkpoint");
  bool whole = log >= 0 && copied == log;
  return {whole, whole && !passive && rc == SQLITE_OK, log};
}

void SqliteConnection::syncWal() {
  sqlite3_file* wal = nullptr;
  int rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal);
  if (rc != SQLITE_OK) fail(rc, "sync");
  if (!wal || !wal->pMethods) return;  // no WAL open yet
  rc = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
  if (rc != SQLITE_OK) fail(rc, "sync");
}

void SqliteConnection::begin(bool write) { query(write ? "BEGIN IMMEDIATE" : "BEGIN", {}); }

}  // namespace quiz::store
