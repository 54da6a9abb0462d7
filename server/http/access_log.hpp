#pragma once
// One line per request on a stream: time, client, method, route, status, bytes, milliseconds.
// The route pattern is logged, not the path or query, so no uid, title, code or address is written.
#include <cstdio>
#include <mutex>
#include <string>

namespace quiz::http {

class AccessLog {
 public:
  explicit AccessLog(FILE* out) : out_(out) {}  // out nullptr: logging off
  void write(const std::string& client, const std::string& method, const std::string& route, int status,
             size_t bytes, double seconds);

 private:
  FILE* out_;
  std::mutex mutex_;
};

}  // namespace quiz::http
