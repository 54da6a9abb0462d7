#pragma once
// The HTTP/1.1 server: accepts on one address, serves keep-alive connections on a pool of threads.
// Limits: a request body limit (413), a header limit (431), limits on a chunked body's trailers (431)
// and chunk extensions (400), a limit on the bytes a connection holds unparsed (400, or 431 in a
// header or trailers), a read timeout for a whole request from its first byte (408), an idle timeout
// between requests (closed quietly), and caps on the open connections in all and per client address
// (a connection over a cap is closed at once, unanswered). When the process runs out of descriptors,
// accepting pauses while the open connections are served on. A failure of the server's own while it
// reads, routes or answers a request closes that connection alone (with a 500 where the answer has
// not begun) and is counted.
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
  size_t maxConnections = 10000;         // open connections in all; 0: no cap
  size_t maxConnectionsPerAddress = 64;  // per client address (IPv6: per /64 network); 0: no cap
  unsigned shutdownGraceMs = 10000;      // how long stop() lets begun requests finish
  size_t trailerLimitBytes = 8192;       // the trailer section of a chunked request
  size_t chunkExtensionLimitBytes = 256; // the extensions of one chunk
  // The bytes of a connection read but not yet parsed (a header, a chunk's size line, trailers); the
  // body is parsed as it comes and held within bodyLimitBytes. 0: bodyLimitBytes + 16 KiB.
  size_t readBufferLimitBytes = 0;
};

class Server {
 public:
  // Binds at once (port 0 picks a free port); throws boost::system::system_error when it cannot.
  Server(const Dispatcher& dispatcher, const std::string& host, unsigned short port, ServerLimits limits);
  ~Server();
  unsigned short port() const;
  void start(unsigned threads);  // returns at once; requests are served on the threads
  // Stops accepting and closes the connections waiting for a request; a request that has begun is
  // read, answered and its connection closed. What is still open after shutdownGraceMs is closed.
  // Joins the threads.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quiz::http
