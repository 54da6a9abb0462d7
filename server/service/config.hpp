#pragma once
// The service's configuration: compiled-in defaults, then a JSON file, then environment variables,
// then the command line (applied by main). Salts live here and in the database, never in code.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/types.hpp"

namespace quiz::service {

struct QuizSeed {
  std::string id;
  int64_t number = 0;
  int questions = 15;  // 10 or 15: the game length that bounds the points
  std::string scoreSalt;
  std::string uidSalt;
};

// Limits against abuse. Rates are token buckets per process: with several processes behind a proxy
// each one limits on its own, so a client may get up to that many times the rate.
struct Limits {
  std::vector<std::string> trustedProxies;  // peers whose X-Forwarded-For names the client
  unsigned uidPerMinute = 0;                // GET /uid per client address
  unsigned trackPerMinute = 0;              // POST /track per client address
  unsigned wrongJoinsPerHourPerAddress = 0; // failed GET /group/join per client address
  unsigned wrongJoinsPerHourPerUid = 0;     // failed GET /group/join per uid
  unsigned groupsPerHourPerUid = 0;         // groups created per uid
  unsigned groupsPerHourPerAddress = 0;     // groups created per client address
  unsigned groupsOwnedPerUid = 0;           // groups one uid owns at most
  unsigned idempotencyKeyDays = 0;          // an Idempotency-Key of a saved score replays this long
  unsigned repeatWindowMinutes = 0;         // a submission without key repeats a saved one this long
  unsigned secondsBetweenGames = 0;         // between two saved games of one uid
  unsigned gamesPerDay = 0;                 // saved games of one uid in 24 hours
  unsigned pointsMultiple = 0;              // every reachable total is a multiple of this
  size_t trackFieldLimitBytes = 0;          // name or value of one tracking field
  size_t trackRecordLimitBytes = 0;         // all names and values of one tracking record
  int64_t trackBudgetBytesPerDay = 0;       // stored tracking bytes per quiz and UTC day
  unsigned idlePlayerDays = 0;              // players that never played, joined or registered go then
};

struct Config {
  std::string listen;       // host:port
  std::string db;           // sqlite:<file> or postgresql://...
  unsigned threads = 0;     // 0: one per core the process may run on
  unsigned poolSize = 0;    // 0: as many as threads
  size_t bodyLimitBytes = 0;
  unsigned readTimeoutMs = 0;  // a request must arrive whole within this time
  unsigned idleTimeoutMs = 0;  // an idle keep-alive connection is closed after this time
  size_t trailerLimitBytes = 0;         // a chunked request's trailer section
  size_t chunkExtensionLimitBytes = 0;  // the extensions of one chunk
  size_t readBufferLimitBytes = 0;      // a connection's bytes read and not yet parsed; 0: body limit + 16 KiB
  size_t maxConnections = 0;            // open connections in all; 0: no cap
  size_t maxConnectionsPerAddress = 0;  // open connections per client address; 0: no cap
  unsigned shutdownGraceMs = 0;         // at SIGTERM, begun requests are answered within this time
  size_t writerBatchMax = 0;            // saves the writer commits in one transaction at most
  int checkpointPages = 0;              // WAL pages after which a checkpoint runs (SQLite)
  int64_t journalSizeLimitBytes = 0;    // the WAL is cut to this size when it starts over (SQLite)
  bool accessLog = true;
  int64_t jokerBonus = 0;   // bonus per unused joker; with the game length it bounds the points
  std::vector<QuizSeed> quizzes;  // created on a database that lacks them
  Limits limits;
};

// Reads the defaults, the file (when path is given) and the environment (QUIZ_LISTEN, QUIZ_DB,
// QUIZ_THREADS, QUIZ_SCORE_SALT, QUIZ_UID_SALT, QUIZ_MAX_CONNECTIONS, QUIZ_MAX_CONNECTIONS_PER_ADDRESS,
// QUIZ_SHUTDOWN_GRACE_MS, QUIZ_WRITER_BATCH_MAX, QUIZ_CHECKPOINT_PAGES, QUIZ_JOURNAL_SIZE_LIMIT_BYTES, and one QUIZ_<KEY> per limit, e.g. QUIZ_GAMES_PER_DAY; QUIZ_TRUSTED_PROXIES is
// a comma-separated list). Throws std::runtime_error for a bad file or value.
Config loadConfig(const std::optional<std::string>& path, const std::map<std::string, std::string>& env);
std::map<std::string, std::string> processEnvironment();

// The most points one game of the quiz can earn: every answer at full worth plus every joker bonus.
int64_t maxPoints(int questions, int64_t jokerBonus);
store::Quiz quizOf(const QuizSeed& seed, int64_t jokerBonus);

}  // namespace quiz::service
