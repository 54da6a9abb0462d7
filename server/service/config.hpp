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

struct Config {
  std::string listen;       // host:port
  std::string db;           // sqlite:<file> or postgresql://...
  unsigned threads = 0;     // 0: one per core the process may run on
  unsigned poolSize = 0;    // 0: as many as threads
  size_t bodyLimitBytes = 0;
  unsigned readTimeoutMs = 0;  // a request must arrive whole within this time
  unsigned idleTimeoutMs = 0;  // an idle keep-alive connection is closed after this time
  size_t maxConnections = 0;            // open connections in all; 0: no cap
  size_t maxConnectionsPerAddress = 0;  // open connections per client address; 0: no cap
  unsigned shutdownGraceMs = 0;         // at SIGTERM, begun requests are answered within this time
  bool accessLog = true;
  int64_t jokerBonus = 0;   // bonus per unused joker; with the game length it bounds the points
  std::vector<QuizSeed> quizzes;  // created on a database that lacks them
};

// Reads the defaults, the file (when path is given) and the environment (QUIZ_LISTEN, QUIZ_DB,
// QUIZ_THREADS, QUIZ_SCORE_SALT, QUIZ_UID_SALT, QUIZ_MAX_CONNECTIONS, QUIZ_MAX_CONNECTIONS_PER_ADDRESS,
// QUIZ_SHUTDOWN_GRACE_MS). Throws std::runtime_error for a bad file or value.
Config loadConfig(const std::optional<std::string>& path, const std::map<std::string, std::string>& env);
std::map<std::string, std::string> processEnvironment();

// The most points one game of the quiz can earn: every answer at full worth plus every joker bonus.
int64_t maxPoints(int questions, int64_t jokerBonus);
store::Quiz quizOf(const QuizSeed& seed, int64_t jokerBonus);

}  // namespace quiz::service
