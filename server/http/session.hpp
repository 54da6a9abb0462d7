#pragma once
// One client connection: reads requests one after another, answers each through the dispatcher,
// and enforces the limits of ServerLimits. Lives as long as an operation on it is pending, and holds
// its place in the connection caps until then.
#include <utility>  // before Boost 1.74 asio, which uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <memory>
#include <optional>

#include "http/connection_limiter.hpp"
#include "http/dispatcher.hpp"
#include "http/server.hpp"

namespace quiz::http {

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(boost::asio::ip::tcp::socket socket, const Dispatcher& dispatcher, ServerLimits limits,
          ConnectionLimiter::Slot slot);
  void start();
  void close();  // from any thread: ends the connection at its next step
  // From any thread: a connection waiting for a request is closed at once; a request that has begun
  // is read and answered, and then the connection is closed.
  void drain();

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  using Answer = boost::beast::http::response<boost::beast::http::string_body>;

  void read(bool first);  // reads the next request
  void readOn();          // reads on into the current request
  void arm(unsigned ms);
  void onTimer(unsigned generation);
  bool requestBegun();
  void onRead(boost::beast::error_code ec);
  void refuse(int status);
  void write(const Response& r, bool keepAlive, unsigned version);
  void onWrite(boost::beast::error_code ec, bool keepAlive);
  void shutdown();

  boost::beast::tcp_stream stream_;
  boost::asio::steady_timer timer_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::shared_ptr<Answer> answer_;
  const Dispatcher& dispatcher_;
  ServerLimits limits_;
  std::string client_;
  ConnectionLimiter::Slot slot_;
  unsigned generation_ = 0;  // tells a stale timer from the current one
  bool idle_ = false;        // waiting between requests: a timeout closes quietly
  bool timedOut_ = false;
  bool reading_ = false;     // a read of a request is pending
  bool draining_ = false;    // the server stops: no request after the current one
  bool closed_ = false;      // shut down: a request read meanwhile is not run, as it could not be answered
};

}  // namespace quiz::http
