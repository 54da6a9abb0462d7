/*
 * Runs queued jobs on one thread in shared transactions. submit appends under the mutex and wakes
 * loop, which moves up to maxBatch_ jobs out and hands them to runBatch. Jobs that the shared
 * transaction could not settle go through runAlone, and only then is each job's done called.
 */
#include "store/writer.hpp"

#include <algorithm>

namespace quiz::store {

Writer::Writer(std::unique_ptr<Connection> connection, size_t maxBatch, Hooks hooks)
    : c_(std::move(connection)), maxBatch_(maxBatch ? maxBatch : 1), hooks_(std::move(hooks)), thread_([this] { loop(); }) {}

// The flag is set under the mutex so that loop cannot miss it between testing its condition and
// going to sleep.
Writer::~Writer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

void Writer::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.push_back(std::move(job));
      queued_.notify_one();
      return;
    }
  }
  // Called on the submitting thread with the mutex released, so done may call back into the
  // writer.
  job.done(std::make_exception_ptr(DbError("the store is closing")));
}

uint64_t Writer::commits() const {
  std::lock_guard lock(mutex_);
  return commits_;
}

size_t Writer::waiting() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void Writer::loop() {
  std::vector<Job> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Stopping: what is queued is still run and answered; submit() takes no more.
      if (queue_.empty()) return;
      while (!queue_.empty() && batch.size() < maxBatch_) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    // The mutex is free while the database works, so submit does not wait for a commit.
    runBatch(batch);
    batch.clear();
    if (hooks_.idle) hooks_.idle(*c_);
  }
}

namespace {

// Swallows errors because the transaction may be gone already, and an exception leaving a catch
// block here would end the writer's thread and the process.
void rollBack(Connection& c) {
  try {
    c.rollback();
  } catch (...) {
  }
}

}  // namespace

// If jobs 0 to 4 share a kind and the call at 0 returns 3, doneUpTo becomes 3: jobs 1 and 2 skip
// the call and job 3 starts the next one.
void Writer::runTogether(std::vector<Job>& jobs, size_t i, size_t* doneUpTo) {
  if (!jobs[i].together || i < *doneUpTo) return;
  std::vector<Together*> next;
  const void* kind = jobs[i].together->kind();
  for (size_t j = i; j < jobs.size() && jobs[j].together && jobs[j].together->kind() == kind; ++j)
    next.push_back(jobs[j].together.get());
  *doneUpTo = i + std::max<size_t>(1, jobs[i].together->runTogether(*c_, next));
}

void Writer::runBatch(std::vector<Job>& jobs) {
  std::vector<std::exception_ptr> failed(jobs.size());
  std::vector<size_t> again;  // jobs to try once more on their own
  try {
    c_->begin(true);
    size_t together = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
      if (!jobs[i].savepoint) {
        runTogether(jobs, i, &together);
        // The result is ignored: without a savepoint there is nothing to go back to.
        jobs[i].run(*c_);
        continue;
      }
      c_->query("SAVEPOINT job");
      // Tells a job that threw from one that returned false; both are undone, but only the first
      // is reported through rolledBack.
      bool threw = true;
      try {
        bool keep = jobs[i].run(*c_);
        threw = false;
        if (keep) {
          c_->query("RELEASE job");
          continue;
        }
      } catch (const ConstraintError&) {
        failed[i] = std::current_exception();
      } catch (const DbError&) {
        // Unlike a broken constraint, which is final, this failure may pass, so the job gets a
        // second try.
        again.push_back(i);
      } catch (...) {
        failed[i] = std::current_exception();
      }
      // Outside the catch: undoing the job's writes may throw, which fails the whole batch.
      c_->query("ROLLBACK TO job");
      c_->query("RELEASE job");
      if (threw && hooks_.rolledBack) hooks_.rolledBack();
    }
    commit();
    {
      std::lock_guard lock(mutex_);
      ++commits_;
    }
    if (hooks_.committed) hooks_.committed();
  } catch (...) {
    // The transaction is gone (a failed commit, a lost connection): every job on its own.
    rollBack(*c_);
    if (hooks_.rolledBack) hooks_.rolledBack();
    again.clear();
    for (size_t i = 0; i < jobs.size(); ++i) again.push_back(i);
  }
  // Retries come after the batch's commit, so a retried job 1 writes after job 2. Their results
  // replace whatever the first pass recorded.
  for (size_t i : again) failed[i] = runAlone(jobs[i]);
  for (size_t i = 0; i < jobs.size(); ++i) jobs[i].done(failed[i]);
}

void Writer::commit() {
  if (hooks_.committing) hooks_.committing();
  c_->commit();
}

std::exception_ptr Writer::runAlone(Job& job) {
  try {
    c_->begin(true);
    if (job.together) job.together->runTogether(*c_, {job.together.get()});
    if (!job.run(*c_)) {
      c_->rollback();
      return nullptr;
    }
    commit();
    {
      std::lock_guard lock(mutex_);
      ++commits_;
    }
    if (hooks_.committed) hooks_.committed();
    return nullptr;
  } catch (...) {
    rollBack(*c_);
    if (hooks_.rolledBack) hooks_.rolledBack();
    return std::current_exception();
  }
}

}  // namespace quiz::store
