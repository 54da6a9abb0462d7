#pragma once
// One client connection: reads requests one after another, answers each through the dispatcher,
// and enforces the limits of ServerLimits. Lives as long as an operation on it is pending, and holds
// its place in the connection caps until then. Whatever one of its steps throws ends the connection
// alone: it is logged and counted, and answered with a 500 when no answer has begun.
#include <utility>  // before Boost 1.74 asio, which uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "http/connection_limiter.hpp"
#include "http/dispatcher.hpp"
#include "http/server.hpp"

namespace quiz::http {

class Session : public Exchange, public std::enable_shared_from_this<Session> {
 public:
  // A connection's steps run on a strand of the server's io_context, named by its own type rather
  // than through a type-erased executor, which would allocate at every step.
  using Executor = boost::asio::strand<boost::asio::io_context::executor_type>;
  using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;

  Session(Socket socket, const Dispatcher& dispatcher, ServerLimits limits,
          ConnectionLimiter::Slot slot);
  void start();
  void close();  // from any thread: ends the connection at its next step
  // From any thread: a connection waiting for a request is closed at once; a request that has begun
  // is read and answered, and then the connection is closed.
  void drain();

  void answer(Response r) override;
  Post later() override;

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  using Clock = std::chrono::steady_clock;

  // Checks each chunk's extensions and, at the last chunk, the trailers, which the parser has then
  // found whole in the buffer but not yet parsed.
  struct ChunkCheck {
    Session& session;
    void operator()(uint64_t size, boost::beast::string_view extensions, boost::beast::error_code& ec) const;
  };

  void read(bool first);  // reads the next request
  void parse();           // parses what the buffer holds, and reads on while the request is incomplete
  void readOn();          // reads more of the current request from the socket
  void onBytes(boost::beast::error_code ec, size_t n);
  size_t trailerBytes(boost::beast::string_view lastExtensions) const;
  bool trailersPending() const;  // the buffer holds the last chunk's line and trailers not yet ended
  // Runs a step of the connection; what it throws fails the connection.
  template <typename F>
  void guarded(F&& step) noexcept;
  void fail(const char* what) noexcept;
  // The connection's one timer: a deadline for the step under way, checked when the timer fires,
  // which it does no earlier than the deadline, so moving the deadline costs no timer operation.
  void arm(unsigned ms);
  void disarm() { armed_ = false; }
  void wait();
  void onTimer();
  bool requestBegun();
  void onRead(boost::beast::error_code ec);
  void refuse(int status);
  void write(Response r);
  void writeOn(size_t written);  // writes what is left of the answer once the socket takes more
  void onWrite(boost::beast::error_code ec);
  void shutdown();

  // First, so that it is given back last: a server that waits for its slots waits until the socket and
  // the timer are gone too, also when another thread (the store's writer) held the session's last reference.
  ConnectionLimiter::Slot slot_;
  Socket socket_;
  boost::asio::basic_waitable_timer<Clock, boost::asio::wait_traits<Clock>, Executor> timer_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  ChunkCheck chunkCheck_{*this};
  const Dispatcher& dispatcher_;
  ServerLimits limits_;
  std::string client_;
  // The answer being written: its status line and header, and its body's pieces after them.
  Response response_;
  std::string head_;
  std::vector<boost::asio::const_buffer> buffers_;
  bool keepAlive_ = false;   // of the request being answered
  unsigned version_ = 11;    // likewise: 10 for HTTP/1.0, 11 for HTTP/1.1
  Clock::time_point deadline_;
  bool armed_ = false;       // the deadline counts
  bool waiting_ = false;     // the timer is set to fire
  bool idle_ = false;        // waiting between requests: a timeout closes quietly
  bool timedOut_ = false;
  bool reading_ = false;     // a read of a request is pending
  bool writing_ = false;     // an answer is being written; a timeout closes
  bool answering_ = false;   // the answer to the current request has begun
  bool failed_ = false;      // a step failed: the connection takes no further answer
  bool draining_ = false;    // the server stops: no request after the current one
  bool closed_ = false;      // shut down: a request read meanwhile is not run, as it could not be answered
};

}  // namespace quiz::http
