// The access log: lines gathered from many threads and written out by the log's own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "http/access_log.hpp"

namespace quiz::test {
namespace {

// Reads to the end of the file, which leaves the shared position there, so what the log writes
// next is appended.
std::string contents(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  return text;
}

TEST(AccessLog, WritesEveryLineWholeOnce) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    // The inner scope destroys the log before the file is read, so lines still queued must be
    // written by then.
    http::AccessLog log(f);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
      writers.emplace_back([&log, t] {
        // Each thread has its own status, 200 to 203, and counts up in the bytes field, which lets
        // the check below tell the threads apart.
        for (size_t i = 0; i < 500; ++i) log.write("127.0.0.1", "GET", "GET /highscore/:uid", 200 + t, i, 0.25);
      });
    for (auto& w : writers) w.join();
    // Written after the join, so it has to be the last line.
    log.write("::1", "-", "unmatched", 408, 0, 0);
  }
  std::istringstream in(contents(f));
  std::fclose(f);
  const std::regex shape(R"re(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ (\S+) (\S+) "([^"]+)" (\d+) (\d+) (\S+))re");
  std::map<int, std::vector<size_t>> bytesByStatus;
  std::string line, last;
  while (std::getline(in, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    bytesByStatus[std::stoi(m[4])].push_back(std::stoul(m[5]));
    last = line;
  }
  // Comparing with 0 to 499 in order finds lost, doubled and reordered lines of a thread alike.
  std::vector<size_t> each(500);
  for (size_t i = 0; i < each.size(); ++i) each[i] = i;
  for (int status = 200; status < 204; ++status) EXPECT_EQ(bytesByStatus[status], each) << status;
  EXPECT_EQ(last.substr(last.find(' ')), " ::1 - \"unmatched\" 408 0 0.000ms");
  // Four thread statuses and the 408; a line with a garbled status would add a sixth key.
  EXPECT_EQ(bytesByStatus.size(), 5u);
}

TEST(AccessLog, LinesComeOutWhileTheLogRuns) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  http::AccessLog log(f);
  // The duration is given in seconds: 0.0015 has to appear as 1.500ms.
  log.write("10.0.0.7", "POST", "POST /highscore", 200, 1234, 0.0015);
  std::string text;
  // The log stays alive here, so nothing but its own thread can bring the line out; the wait ends
  // after about five seconds.
  for (int i = 0; i < 500 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    text = contents(f);
  }
  EXPECT_NE(text.find(" 10.0.0.7 POST \"POST /highscore\" 200 1234 1.500ms\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace quiz::test
