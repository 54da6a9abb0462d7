#include "http/access_log.hpp"

#include <ctime>

namespace quiz::http {

void AccessLog::write(const std::string& client, const std::string& method, const std::string& route, int status,
                      size_t bytes, double seconds) {
  if (!out_) return;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::lock_guard lock(mutex_);
  std::fprintf(out_, "%s %s %s \"%s\" %d %zu %.3fms\n", stamp, client.c_str(), method.c_str(), route.c_str(), status,
               bytes, seconds * 1000.0);
}

}  // namespace quiz::http
