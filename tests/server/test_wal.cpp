// A SQLite store's WAL under writes that never pause and readers beside them: it starts over again
// and again instead of growing with everything written, and no committed row is lost on the way.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "harness.hpp"

namespace quiz::test {
namespace {

// The WAL's checkpoint sequence number (bytes 12 to 15 of its header, big-endian): SQLite raises it
// each time the WAL starts over. -1 while there is no header.
int64_t walSequence(const std::string& wal) {
  std::ifstream in(wal, std::ios::binary);
  unsigned char h[16];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return -1;
  return int64_t(h[12]) << 24 | h[13] << 16 | h[14] << 8 | h[15];
}

TEST(Wal, StartsOverWhileWritesGoOnWithoutAPause) {
  Service svc(Backend::Sqlite);
  const std::string wal = svc.dbUrl().substr(7) + "-wal";
  // Checkpoints from 16 pages on; the WAL is to start over once it holds 256 KiB (64 pages).
  auto store = store::openStore(svc.dbUrl(), 2, {16, 16, 256 << 10});
  // Every commit puts at least three pages into the WAL (the table's last leaf and a leaf of each of
  // its indexes on uid and name): the jobs go on until 32 MiB passed through the WAL and it started
  // over 10 times, or until the WAL alone holds that much.
  const uintmax_t volume = 32 << 20;
  const uint64_t commitsBefore = store->writer->commits();
  auto passedThrough = [&] { return (store->writer->commits() - commitsBefore) * 3 * 4096; };

  // Eight jobs in flight at all times, so the writer always finds the next batch waiting. Each job
  // adds a player with a scattered uid, so each commit writes pages all over the table.
  const int inFlight = 8;
  std::mutex mutex;
  std::condition_variable finished;
  int submitted = 0, done = 0, failed = 0;
  int64_t firstSequence = -1, restarts = 0;
  uintmax_t largest = 0;
  bool stop = false;
  std::function<void()> next = [&] {
    int job = submitted++;
    store->writer->submit({[job](store::Connection& c) {
                             char uid[40];
                             std::snprintf(uid, sizeof uid, "wal-%08x", unsigned(job) * 2654435761u);
                             c.query("INSERT INTO players (quiz_id, uid, created_at) VALUES (?, ?, 0)",
                                     {std::string(kQuiz), std::string(uid)});
                             return true;
                           },
                           [&](std::exception_ptr e) {
                             std::error_code ec;
                             uintmax_t size = std::filesystem::file_size(wal, ec);
                             int64_t sequence = walSequence(wal);
                             std::lock_guard lock(mutex);
                             if (e) ++failed;
                             if (!ec) largest = std::max(largest, size);
                             if (firstSequence < 0) firstSequence = sequence;
                             restarts = sequence - firstSequence;
                             stop = stop || (restarts >= 10 && passedThrough() >= volume) || largest > volume;
                             ++done;
                             if (!stop) next();
                             finished.notify_all();
                           }});
  };
  // Readers hold snapshots all the while, as requests do: look-ups and short scans, one after
  // another.
  std::atomic<bool> reading{true};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r)
    readers.emplace_back([&, r] {
      auto c = store->pool->acquire();
      for (; reading; std::this_thread::sleep_for(std::chrono::microseconds(100)))
        c->query(r == 0 ? "SELECT COUNT(*) FROM (SELECT 1 FROM players WHERE uid > 'wal-8' LIMIT 200)"
                        : "SELECT id FROM players WHERE uid = 'wal-00000000'",
                 {});
    });
  {
    std::lock_guard lock(mutex);
    for (int i = 0; i < inFlight; ++i) next();
  }
  {
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return stop && done == submitted; });
  }
  reading = false;
  for (auto& t : readers) t.join();

  EXPECT_EQ(failed, 0);
  EXPECT_GE(restarts, 10);
  // Started over, it never held all that passed through it (alone on the machine, a few times the
  // limit: what the writer adds while a reader holds the checkpoints up; on a loaded machine, where a
  // reader may lose its core while it holds a snapshot, more).
  EXPECT_LT(largest, volume) << "the WAL grew to " << largest << " bytes";
  auto count = [](store::Store& s) {
    return s.pool->acquire()->query("SELECT COUNT(*) FROM players WHERE uid LIKE 'wal-%'")[0].integer(0);
  };
  EXPECT_EQ(count(*store), submitted);
  store.reset();
  // Read again from the file alone, after the store closed.
  EXPECT_EQ(count(*store::openStore(svc.dbUrl(), 1)), submitted);
}

}  // namespace
}  // namespace quiz::test
