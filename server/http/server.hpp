#pragma once
// The HTTP/1.1 server: accepts on one address, serves keep-alive connections on a pool of threads.
// Limits: a request body limit (413), a header limit (431), a read timeout for a whole request
// (408) and an idle timeout between requests (closed quietly). stop() ends it cleanly.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http/dispatcher.hpp"

namespace quiz::http {

struct ServerLimits {
  size_t bodyLimitBytes = 65536;
  unsigned readTimeoutMs = 10000;
  unsigned idleTimeoutMs = 30000;
};

class Server {
 public:
  // Binds at once (port 0 picks a free port); throws boost::system::system_error when it cannot.
  Server(const Dispatcher& dispatcher, const std::string& host, unsigned short port, ServerLimits limits);
  ~Server();
  unsigned short port() const;
  void start(unsigned threads);  // returns at once; requests are served on the threads
  void stop();                   // closes the listener and every connection, joins the threads

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quiz::http
