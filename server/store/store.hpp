#pragma once
// The injected store: one connection pool and the repositories over it, the writer that saves scores
// in batches on a connection of its own, and for SQLite the checkpointer. Routes take a Store&.
#include <memory>
#include <string>

#include "store/checkpointer.hpp"

#include "store/groups.hpp"
#include "store/news.hpp"
#include "store/packages.hpp"
#include "store/players.hpp"
#include "store/pool.hpp"
#include "store/quizzes.hpp"
#include "store/rankings.hpp"
#include "store/scores.hpp"
#include "store/tracking.hpp"
#include "store/writer.hpp"

namespace quiz::store {

// How the writer batches, and how a SQLite store's WAL is kept small.
struct WriterOptions {
  size_t batchMax = 256;                        // jobs per transaction
  int checkpointPages = 1000;                   // WAL pages that start a checkpoint (SQLite)
  int64_t journalSizeLimitBytes = 64ll << 20;   // the WAL is cut to this when it starts over, and
                                                // starts over once it is this large (SQLite)
};

struct Store {
  // writerConnection: a connection outside the pool, for the writer alone. checkpointer: the one
  // the pool's connections report to, or none (PostgreSQL).
  Store(std::unique_ptr<Pool> p, std::unique_ptr<Connection> writerConnection, size_t writerBatchMax,
        std::unique_ptr<Checkpointer> cp = nullptr)
      : checkpointer(std::move(cp)), pool(std::move(p)), quizzes(*pool), players(*pool), scores(*pool),
        rankings(*pool), groups(*pool), packages(*pool), news(*pool), tracking(*pool),
        writer(std::make_unique<Writer>(std::move(writerConnection), writerBatchMax,
                                        Writer::Hooks{[this] { rankings.writesCommitted(); },
                                                      [this] { rankings.writesRolledBack(); },
                                                      [this] { rankings.writesCommitting(); },
                                                      [this](Connection& c) { writerIdle(c); }})) {}

  std::unique_ptr<Checkpointer> checkpointer;  // first: it outlives every connection that reports to it
  std::unique_ptr<Pool> pool;
  QuizRepo quizzes;
  PlayerRepo players;
  ScoreRepo scores;
  RankingRepo rankings;
  GroupRepo groups;
  PackageRepo packages;
  NewsRepo news;
  TrackingRepo tracking;
  // Last: it answers what is queued before the repositories its jobs use go.
  std::unique_ptr<Writer> writer;

 private:
  // A checkpointer is only made over SQLite, so the writer's connection is a SQLite one then.
  void writerIdle(Connection& c) {
    if (checkpointer) checkpointer->writerIdle(static_cast<SqliteConnection&>(c));
  }
};

// Opens the database named by url ("sqlite:<file>" or "postgresql://..."), creating a SQLite file
// and its folder when missing, and brings its schema up to date. Throws DbError or
// std::invalid_argument for an unknown scheme.
std::unique_ptr<Store> openStore(const std::string& url, size_t poolSize, const WriterOptions& writer = {});

}  // namespace quiz::store
