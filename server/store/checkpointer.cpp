#include "store/checkpointer.hpp"

#include <chrono>
#include <cstdio>

namespace quiz::store {

namespace {
// The least time between two checkpoints: while readers hold old pages a checkpoint cannot copy them
// all, and every commit would ask for another one at once.
constexpr std::chrono::milliseconds kPause{50};
}  // namespace

Checkpointer::Checkpointer(std::unique_ptr<SqliteConnection> connection, int pages)
    : c_(std::move(connection)), pages_(pages > 0 ? pages : 1), thread_([this] { loop(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  due_.notify_one();
  thread_.join();
}

void Checkpointer::walGrew(int pages) {
  if (pages < pages_) return;
  std::lock_guard lock(mutex_);
  if (wanted_) return;
  wanted_ = true;
  due_.notify_one();
}

uint64_t Checkpointer::runs() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

void Checkpointer::loop() {
  for (;;) {
    bool last = false;
    {
      std::unique_lock lock(mutex_);
      due_.wait(lock, [&] { return wanted_ || stopping_; });
      wanted_ = false;
      last = stopping_;
    }
    try {
      c_->query("PRAGMA wal_checkpoint(PASSIVE)", {});
    } catch (const DbError& e) {
      std::fprintf(stderr, "checkpoint failed: %s\n", e.what());
    }
    {
      std::lock_guard lock(mutex_);
      ++runs_;
    }
    if (last) return;
    std::unique_lock lock(mutex_);
    due_.wait_for(lock, kPause, [&] { return stopping_; });
  }
}

}  // namespace quiz::store
