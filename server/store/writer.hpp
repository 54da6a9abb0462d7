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
  struct Job {
    // Runs inside the batch's transaction, on the writer's thread; returns whether its writes are kept
    // (false undoes them, as when it found nothing to save). Throwing undoes them as well; a store
    // failure other than a broken constraint (a deadlock, say) is tried once more in a transaction of
    // its own after the batch.
    std::function<bool(Connection&)> run;
    // Called once on the writer's thread: nullptr when the job's writes are committed, else what
    // made it fail (its writes are then undone).
    std::function<void(std::exception_ptr)> done;
    // false: run without a savepoint of its own (a round trip less each way on PostgreSQL). Such a
    // job writes nothing it would undo (its run always keeps), and its failure fails the batch,
    // whose jobs are then run again one transaction each.
    bool savepoint = true;
  };
  // Called on the writer's thread right after a transaction of jobs committed, before any of its jobs
  // is told, or after one was rolled back (also when a single job that threw went back to its
  // savepoint); idle after the jobs of a batch were told, before the next batch begins, with the
  // writer's connection outside any transaction.
  struct Hooks {
    std::function<void()> committed;
    std::function<void()> rolledBack;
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

 private:
  void loop();
  void runBatch(std::vector<Job>& jobs);
  std::exception_ptr runAlone(Job& job);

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
