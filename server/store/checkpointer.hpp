#pragma once
// Copies a SQLite database's WAL back into its file on a thread of its own, so no request waits for
// it: the store's connections tell it how far the WAL has grown after each commit (and run no
// checkpoint themselves); once it holds pages or more, a passive checkpoint runs on the checkpointer's
// own connection. Passive: it never waits for readers or the writer; what it could not copy yet is
// copied by the next one.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "store/sqlite_connection.hpp"

namespace quiz::store {

class Checkpointer {
 public:
  // pages 0 counts as 1.
  Checkpointer(std::unique_ptr<SqliteConnection> connection, int pages);
  // Runs a last checkpoint and ends the thread.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // From any thread, after a commit left the WAL with this many pages.
  void walGrew(int pages);
  // Checkpoints run so far; for tests.
  uint64_t runs() const;

 private:
  void loop();

  std::unique_ptr<SqliteConnection> c_;
  int pages_;
  mutable std::mutex mutex_;
  std::condition_variable due_;
  bool wanted_ = false;
  bool stopping_ = false;
  uint64_t runs_ = 0;
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace quiz::store
