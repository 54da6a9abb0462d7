#include "http/session.hpp"

#include <chrono>

namespace quiz::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

Session::Session(asio::ip::tcp::socket socket, const Dispatcher& dispatcher, ServerLimits limits,
                 ConnectionLimiter::Slot slot)
    : stream_(std::move(socket)),
      timer_(stream_.get_executor()),
      dispatcher_(dispatcher),
      limits_(limits),
      slot_(std::move(slot)) {
  beast::error_code ec;
  auto ep = stream_.socket().remote_endpoint(ec);
  client_ = ec ? "-" : ep.address().to_string();
}

void Session::start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(true); });
}

void Session::close() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] { self->shutdown(); });
}

void Session::drain() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->draining_ = true;
    beast::error_code ignored;
    // onRead then tells a request that has begun, which is read on, from none, which is closed.
    if (self->reading_) self->stream_.socket().cancel(ignored);
  });
}

// Bytes of a request have arrived, in the parser, its buffer or the socket.
bool Session::requestBegun() {
  beast::error_code ec;
  return buffer_.size() > 0 || parser_->got_some() || stream_.socket().available(ec) > 0;
}

void Session::shutdown() {
  beast::error_code ec;
  closed_ = true;
  ++generation_;
  timer_.cancel();
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  stream_.socket().close(ec);
}

void Session::read(bool first) {
  parser_.emplace();
  parser_->body_limit(limits_.bodyLimitBytes);
  parser_->header_limit(8192);
  timedOut_ = false;
  idle_ = !first;
  arm(first ? limits_.readTimeoutMs : limits_.idleTimeoutMs);
  readOn();
}

void Session::readOn() {
  reading_ = true;
  stream_.expires_never();
  bhttp::async_read(stream_, buffer_, *parser_,
                    [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
}

void Session::arm(unsigned ms) {
  timer_.expires_after(std::chrono::milliseconds(ms));
  timer_.async_wait([self = shared_from_this(), g = generation_](beast::error_code ec) {
    if (!ec) self->onTimer(g);
  });
}

void Session::onTimer(unsigned generation) {
  if (generation != generation_) return;
  if (idle_ && !requestBegun()) return shutdown();
  if (idle_) {  // a request has begun: from now on it must arrive within the read timeout
    idle_ = false;
    return arm(limits_.readTimeoutMs);
  }
  timedOut_ = true;
  beast::error_code ignored;
  stream_.socket().cancel(ignored);
}

void Session::onRead(beast::error_code ec) {
  reading_ = false;
  // A read that completed while the connection was being closed: its request is dropped unrun.
  if (closed_) return;
  ++generation_;
  timer_.cancel();
  if (timedOut_) return refuse(408);
  if (ec == asio::error::operation_aborted && draining_) {
    if (!requestBegun()) return shutdown();
    idle_ = false;
    arm(limits_.readTimeoutMs);
    return readOn();
  }
  if (ec == bhttp::error::end_of_stream) return shutdown();
  if (ec == bhttp::error::body_limit) return refuse(413);
  if (ec == bhttp::error::header_limit) return refuse(431);
  if (ec) {
    // A request that breaks HTTP is answered; a broken connection is just closed.
    if (std::string_view(ec.category().name()) == "beast.http") return refuse(400);
    return shutdown();
  }
  auto& req = parser_->get();
  RequestHeaders headers{std::string(req["Idempotency-Key"]), std::string(req["X-Forwarded-For"])};
  bool keepAlive = req.keep_alive();
  unsigned version = req.version();
  auto self = shared_from_this();
  // The answer may come from another thread (a save waits for its batch): it is written from the
  // connection's strand, like every other step of it. Until then the request counts as work of the
  // server's threads, which would otherwise return while a stop waits for it.
  asio::any_io_executor work = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
  dispatcher_.handle(
      std::string(req.method_string()), std::string(req.target()), std::string(req[bhttp::field::content_type]),
      std::move(req.body()), client_, headers,
      [self, work](std::function<void()> f) { asio::dispatch(self->stream_.get_executor(), std::move(f)); },
      [self, keepAlive, version](Response r) {
        if (!self->closed_) self->write(r, keepAlive, version);
      });
}

void Session::refuse(int status) {
  dispatcher_.recordRefusal(client_, status);
  write(Response{status, "text/plain; charset=utf-8", ""}, false, 11);
}

void Session::write(const Response& r, bool keepAlive, unsigned version) {
  keepAlive = keepAlive && !draining_;
  answer_ = std::make_shared<Answer>(static_cast<bhttp::status>(r.status), version);
  answer_->set(bhttp::field::content_type, r.contentType);
  answer_->keep_alive(keepAlive);
  answer_->body() = r.body;
  answer_->prepare_payload();
  stream_.expires_after(std::chrono::milliseconds(limits_.readTimeoutMs));
  bhttp::async_write(stream_, *answer_, [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
    self->onWrite(ec, keepAlive);
  });
}

void Session::onWrite(beast::error_code ec, bool keepAlive) {
  answer_.reset();
  if (ec || !keepAlive || draining_) return shutdown();
  read(false);
}

}  // namespace quiz::http
