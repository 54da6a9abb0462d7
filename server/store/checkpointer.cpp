#include "store/checkpointer.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace quiz::store {

namespace {
// The least time between two checkpoints: while readers hold old pages a checkpoint cannot copy them
// all, and every commit would ask for another one at once.
constexpr std::chrono::milliseconds kPause{50};
// How long the writer waits for readers of older pages, and for readers to leave the WAL (a
// request's reads take well under that).
constexpr std::chrono::microseconds kWriterWait{2000};
constexpr std::chrono::milliseconds kFirstBackOff{5};
// Pages the writer is left to copy at most, as far as a few more passive checkpoints get there.
constexpr int kTailPages = 256;
constexpr int kCatchUpRuns = 4;
}  // namespace

Checkpointer::Checkpointer(std::unique_ptr<SqliteConnection> connection, int pages, int restartPages)
    : c_(std::move(connection)),
      pages_(pages > 0 ? pages : 1),
      restartPages_(restartPages > 0 ? restartPages : 0),
      thread_([this] { loop(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  due_.notify_all();
  thread_.join();
}

void Checkpointer::walGrew(int pages) {
  if (pages < pages_) return;
  bool hurry = restartPages_ > 0 && pages >= restartPages_;
  std::lock_guard lock(mutex_);
  if (wanted_ && (hurry_ || !hurry)) return;
  wanted_ = true;
  hurry_ = hurry_ || hurry;
  due_.notify_all();
}

uint64_t Checkpointer::runs() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

void Checkpointer::writerIdle(SqliteConnection& writer) {
  if (!restartDue_.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard lock(mutex_);
    // Two checkpoints never run at once (the second would find the WAL busy).
    if (copying_) return;
    copying_ = true;
  }
  SqliteConnection::Checkpoint done{};
  try {
    done = writer.checkpoint(kWriterWait);
  } catch (const DbError& e) {
    std::fprintf(stderr, "checkpoint failed: %s\n", e.what());
  }
  // Copied whole: the next commit starts the WAL over. Otherwise (a reader held on) a later call
  // tries again.
  if (done.whole) {
    restartDue_.store(false, std::memory_order_relaxed);
    copiedWhole_.store(done.walPages, std::memory_order_relaxed);
  }
  {
    std::lock_guard lock(mutex_);
    // A reader held on: the writer does not wait on it after every batch.
    backOff_ = done.startsOver ? std::chrono::milliseconds(0)
                               : std::clamp(2 * backOff_, kFirstBackOff, std::chrono::milliseconds(kPause));
    hurry_ = false;
    copying_ = false;
  }
  due_.notify_all();
}

void Checkpointer::loop() {
  for (;;) {
    bool last = false;
    {
      std::unique_lock lock(mutex_);
      due_.wait(lock, [&] { return (wanted_ || stopping_) && !copying_; });
      wanted_ = false;
      hurry_ = false;
      last = stopping_;
      copying_ = true;
    }
    bool restart = false;
    try {
      SqliteConnection::Checkpoint done = c_->checkpoint(std::chrono::microseconds(0));
      // Copied whole or not, a WAL this long has not started over: under steady writes the writer
      // has begun its next transaction before a checkpoint ends. Passive checkpoints right after
      // each other shorten what the writer is left to copy: each has only the pages written while
      // the one before ran. Not when the writer copied this WAL whole and wrote nothing since (its
      // next commit starts the WAL over).
      auto due = [&] {
        return restartPages_ > 0 && done.walPages >= restartPages_ &&
               done.walPages != copiedWhole_.load(std::memory_order_relaxed);
      };
      for (int i = 0; i < kCatchUpRuns && due(); ++i) {
        int before = done.walPages;
        done = c_->checkpoint(std::chrono::microseconds(0));
        if (done.walPages < before || done.walPages - before <= kTailPages) break;
      }
      restart = due();
      // The pages written meanwhile go to the disk here, so the writer's checkpoint has little to sync.
      if (restart) c_->syncWal();
    } catch (const DbError& e) {
      std::fprintf(stderr, "checkpoint failed: %s\n", e.what());
    }
    restartDue_.store(restart, std::memory_order_relaxed);
    {
      std::lock_guard lock(mutex_);
      copying_ = false;
      ++runs_;
    }
    if (last) return;
    std::unique_lock lock(mutex_);
    // A WAL due to start over is checkpointed without the pause, once the writer had its moment to
    // copy the rest.
    if (backOff_.count() > 0) {
      due_.wait_for(lock, backOff_, [&] { return stopping_; });
    } else {
      due_.wait_for(lock, kPause,
                    [&] { return stopping_ || (hurry_ && !restartDue_.load(std::memory_order_relaxed)); });
    }
  }
}

}  // namespace quiz::store
