#pragma once
// The one connection that writes scores, with group commit. Request threads queue jobs; the writer's
// thread takes every job waiting (up to maxBatch), runs each inside a savepoint of its own in one
// transaction, commits once and only then tells each job its outcome. So a job is acknowledged only
// once its writes are committed, and a batch costs one commit however many jobs it holds.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "store/connection.hpp"

namespace quiz::store {

class Writer {
 public:
  // Store work that jobs of one kind do in one go, in one round trip for many. Before it runs a job
  // that has some, the writer hands it and the consecutive jobs after it with the same kind() to the
  // first one's runTogether, which does the work of as many of them, from the first on, as it can
  // at once; then those jobs run as usual, and the next job that has some starts the next call.
  struct Together {
    virtual ~Together() = default;
    // Jobs whose kind() is the same pointer run together.
    virtual const void* kind() const = 0;
    // Does the work of next[0], next[1], ... next[n - 1] in their order, on the transaction's
    // connection; returns n (at least 1). Throwing fails the batch as a failing run does.
    virtual size_t runTogether(Connection& c, const std::vector<Together*>& next) = 0;
  };

  struct Job {
    // Runs inside the batch's transaction, on the writer's thread; returns whether its writes are kept
    // (false undoes them, as when it found nothing to save). Throwing undoes them as well; a store
    // failure other than a broken constraint (a deadlock, say) is tried once more in a transaction of
    // its own after the batch.
    std::function<bool(Connection&)> run;
    // Called once on the writer's thread: nullptr when the job's writes are committed, else what
    // made it fail (its writes are then undone).
    std::function<void(std::exception_ptr)> done;
    // false: run without a savepoint of its own (a round trip less each way on PostgreSQL; on SQLite
    // no copy of each page the job changes, kept to undo it). Such a job writes nothing unless it
    // keeps (returning false, it wrote nothing), and its failure fails the batch, whose jobs are
    // then run again one transaction each.
    bool savepoint = true;
    // Optional, for jobs without a savepoint: work done together with that of the jobs around it,
    // before run (see Together). Run alone, the job's together work is its own call.
    std::shared_ptr<Together> together;
  };
  // Called on the writer's thread right after a transaction of jobs committed, before any of its jobs
  // is told, or after one was rolled back (also when a single job that threw went back to its
  // savepoint); committing right before the commit is sent (committed or rolledBack follows); idle
  // after the jobs of a batch were told, before the next batch begins, with the writer's connection
  // outside any transaction.
  struct Hooks {
    std::function<void()> committed;
    std::function<void()> rolledBack;
    std::function<void()> committing;
    std::function<void(Connection&)> idle;
  };

  // Takes the connection for its own; maxBatch 0 counts as 1.
  Writer(std::unique_ptr<Connection> connection, size_t maxBatch, Hooks hooks);
  // Runs and answers every job queued so far, then ends the thread.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Queues the job. Once the writer is being destroyed, the job fails at once with a DbError.
  void submit(Job job);

  // Transactions committed so far (a batch counts once); for metrics and tests.
  uint64_t commits() const;
  // Jobs queued that no batch has taken yet; for tests.
  size_t waiting() const;

 private:
  void loop();
  void runBatch(std::vector<Job>& jobs);
  // Runs the together work of jobs[i] and those after it that share its kind, unless done already;
  // *doneUpTo is the first job whose together work is not done yet.
  void runTogether(std::vector<Job>& jobs, size_t i, size_t* doneUpTo);
  std::exception_ptr runAlone(Job& job);
  void commit();

  std::unique_ptr<Connection> c_;
  size_t maxBatch_;
  Hooks hooks_;
  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  uint64_t commits_ = 0;
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace quiz::store
