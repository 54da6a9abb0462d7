#pragma once
// Copies a SQLite database's WAL back into its file on a thread of its own, so no request waits for
// it: the store's connections tell it how far the WAL has grown after each commit (and run no
// checkpoint themselves); once it holds pages or more, a passive checkpoint runs on the checkpointer's
// own connection. Passive: it never waits for readers or the writer; what it could not copy yet is
// copied by the next one.
//
// The WAL starts over only at a write that finds every page of it copied, which under steady writes
// never happens: each passive checkpoint ends a few commits behind. So once a checkpoint leaves the
// WAL at restartPages or more, the writer, between two of its transactions, copies the last pages
// itself (writerIdle), waiting a moment for the readers of older pages; its next commit then starts
// the WAL over. The bulk stays on the checkpointer's thread, which runs passive checkpoints back to
// back first: the writer copies only what came during the last one. Meanwhile the checkpointer skips
// its pause between checkpoints, unless a reader held the writer's copy up.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "store/sqlite_connection.hpp"

namespace quiz::store {

class Checkpointer {
 public:
  // pages 0 counts as 1; restartPages 0: the writer never copies (the WAL may then grow while
  // writes go on without a pause).
  Checkpointer(std::unique_ptr<SqliteConnection> connection, int pages, int restartPages);
  // Runs a last checkpoint and ends the thread.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // From any thread, after a commit left the WAL with this many pages.
  void walGrew(int pages);
  // From the writer's thread between transactions, with the writer's connection (no transaction
  // open): when the WAL is due to start over, copies the rest of it and waits for readers to leave
  // it, for at most a few milliseconds. Returns at once otherwise, and while the checkpointer's
  // thread is copying (a later call does it).
  void writerIdle(SqliteConnection& writer);
  // Checkpoints run so far on the checkpointer's thread; for tests.
  uint64_t runs() const;

 private:
  void loop();

  std::unique_ptr<SqliteConnection> c_;
  int pages_;
  int restartPages_;
  std::atomic<bool> restartDue_{false};
  std::atomic<int> copiedWhole_{-1};  // the WAL's pages when the writer last copied it whole
  mutable std::mutex mutex_;
  std::condition_variable due_;
  bool wanted_ = false;
  bool hurry_ = false;    // the WAL reached restartPages: no pause before the next checkpoint
  // After the writer's copies were held up by a reader (a long one, such as a count of a whole
  // list), the pause before it tries again: doubled from 5 ms to kPause while they fail.
  std::chrono::milliseconds backOff_{0};
  bool stopping_ = false;
  bool copying_ = false;  // a checkpoint runs, on either thread
  uint64_t runs_ = 0;
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace quiz::store
