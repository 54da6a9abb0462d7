#include "http/session.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace quiz::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

namespace {

void appendNumber(std::string& out, uint64_t n) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// The status line and header of an answer, as Beast's serializer writes them for a response with a
// content type, keep_alive(keepAlive) and prepare_payload() over a body of `length` bytes.
void writeHead(std::string& out, int status, unsigned version, bool keepAlive, std::string_view type, size_t length) {
  out.assign("HTTP/");
  out += char('0' + version / 10);
  out += '.';
  out += char('0' + version % 10);
  out += ' ';
  appendNumber(out, unsigned(status));
  out += ' ';
  out += bhttp::obsolete_reason(static_cast<bhttp::status>(status));
  out += "\r\nContent-Type: ";
  out += type;
  if (version >= 11 && !keepAlive) out += "\r\nConnection: close";
  if (version < 11 && keepAlive) out += "\r\nConnection: keep-alive";
  out += "\r\nContent-Length: ";
  appendNumber(out, length);
  out += "\r\n\r\n";
}

}  // namespace

Session::Session(Socket socket, const Dispatcher& dispatcher, ServerLimits limits,
                 ConnectionLimiter::Slot slot)
    : slot_(std::move(slot)),
      socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      dispatcher_(dispatcher),
      limits_(limits) {
  buffer_.max_size(limits_.readBufferLimitBytes ? limits_.readBufferLimitBytes : limits_.bodyLimitBytes + 16384);
  beast::error_code ec;
  auto ep = socket_.remote_endpoint(ec);
  client_ = ec ? "-" : ep.address().to_string();
  // Answers go out whole in one write, so waiting to fill a segment would only delay them. A write
  // the socket cannot take at once leaves the rest to an asynchronous write.
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
  socket_.non_blocking(true, ec);
}

void Session::start() {
  asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->guarded([&] { self->read(true); }); });
}

void Session::close() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] { self->guarded([&] { self->shutdown(); }); });
}

void Session::drain() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    self->draining_ = true;
    beast::error_code ignored;
    // onRead then tells a request that has begun, which is read on, from none, which is closed.
    if (self->reading_) self->socket_.cancel(ignored);
  });
}

template <typename F>
void Session::guarded(F&& step) noexcept {
  try {
    step();
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail("unknown exception");
  }
}

void Session::fail(const char* what) noexcept {
  std::fprintf(stderr, "quiz-server: a request failed, its connection is closed: %s\n", what);
  dispatcher_.recordFailure();
  if (closed_ || failed_) return;
  failed_ = true;
  try {
    // Before its answer has begun the request still gets one, and then the connection is closed.
    if (!answering_ && !reading_ && !writing_) return refuse(500);
  } catch (...) {
  }
  shutdown();
}

// Bytes of a request have arrived, in the parser, its buffer or the socket.
bool Session::requestBegun() {
  beast::error_code ec;
  return buffer_.size() > 0 || parser_->got_some() || socket_.available(ec) > 0;
}

void Session::shutdown() {
  beast::error_code ec;
  closed_ = true;
  armed_ = false;
  timer_.cancel(ec);
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  socket_.close(ec);
}

void Session::read(bool first) {
  parser_.emplace();
  parser_->eager(true);
  parser_->body_limit(limits_.bodyLimitBytes);
  parser_->header_limit(8192);
  parser_->on_chunk_header(chunkCheck_);
  timedOut_ = false;
  answering_ = false;
  // A request whose first bytes came with the one before has begun: the read timeout runs at once.
  idle_ = !first && buffer_.size() == 0;
  arm(first || !idle_ ? limits_.readTimeoutMs : limits_.idleTimeoutMs);
  if (buffer_.size() == 0) return readOn();
  // Parsed in a step of its own, so that requests that came together are not answered one inside another.
  asio::post(socket_.get_executor(), [self = shared_from_this()] { self->guarded([&] { self->parse(); }); });
}

void Session::parse() {
  while (buffer_.size() > 0 && !parser_->is_done()) {
    beast::error_code ec;
    size_t used = parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    if (ec == bhttp::error::need_more) break;
    if (ec) return onRead(ec);
    if (used == 0) break;
  }
  if (parser_->is_done()) return onRead({});
  readOn();
}

void Session::readOn() {
  if (timedOut_) return onRead(asio::error::operation_aborted);  // the timer fired before this step
  // The buffer holds what the parser needs whole, up to its limit; a header, a chunk's size line or
  // trailers that do not end within it are refused.
  const size_t room = beast::read_size(buffer_, 65536);
  if (room == 0) return onRead(bhttp::error::buffer_overflow);
  reading_ = true;
  socket_.async_read_some(buffer_.prepare(room), [self = shared_from_this()](beast::error_code ec, size_t n) {
    self->guarded([&] { self->onBytes(ec, n); });
  });
}

void Session::onBytes(beast::error_code ec, size_t n) {
  reading_ = false;
  buffer_.commit(n);
  if (closed_) return;
  // The first byte of a request ends the idle wait: from now on the request must arrive within the
  // read timeout.
  if (n > 0 && idle_) {
    idle_ = false;
    arm(limits_.readTimeoutMs);
  }
  if (ec == asio::error::eof) {
    if (!parser_->got_some()) return onRead(bhttp::error::end_of_stream);
    ec = {};
    parser_->put_eof(ec);  // a request cut off by the end of the stream
    return onRead(ec);
  }
  if (ec) return onRead(ec);
  parse();
}

void Session::ChunkCheck::operator()(uint64_t size, beast::string_view extensions, beast::error_code& ec) const {
  if (extensions.size() > session.limits_.chunkExtensionLimitBytes) ec = bhttp::error::bad_chunk_extension;
  else if (size == 0 && session.trailerBytes(extensions) > session.limits_.trailerLimitBytes) ec = bhttp::error::header_limit;
}

// The trailers follow the last chunk's line, which ends after its extensions, and end at the first
// empty line; the parser passes the extensions as a view into the buffer.
size_t Session::trailerBytes(beast::string_view lastExtensions) const {
  auto data = buffer_.cdata();
  const auto first = reinterpret_cast<uintptr_t>(data.data());
  const auto begin = reinterpret_cast<uintptr_t>(lastExtensions.data() + lastExtensions.size()) + 2;
  if (begin < first || begin > first + data.size()) return 0;
  std::string_view trailers(static_cast<const char*>(data.data()) + (begin - first), first + data.size() - begin);
  if (trailers.starts_with("\r\n")) return 0;
  return std::min(trailers.find("\r\n\r\n"), trailers.size());
}

bool Session::trailersPending() const {
  auto data = buffer_.cdata();
  std::string_view rest(static_cast<const char*>(data.data()), data.size());
  if (rest.starts_with("\r\n")) rest.remove_prefix(2);  // the end of the chunk before
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] == '0') ++digits;
  if (digits == 0 || digits == rest.size() || std::isxdigit(static_cast<unsigned char>(rest[digits]))) return false;
  return rest.find("\r\n", digits) != std::string_view::npos;
}

void Session::arm(unsigned ms) {
  deadline_ = Clock::now() + std::chrono::milliseconds(ms);
  armed_ = true;
  // A timer set to fire later than the new deadline is set again; one that fires earlier finds the
  // deadline not yet reached and waits on.
  if (!waiting_ || timer_.expiry() > deadline_) wait();
}

void Session::wait() {
  waiting_ = true;
  timer_.expires_at(deadline_);  // a wait set before is cancelled and ends with an error
  timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec) return;
    self->waiting_ = false;
    self->guarded([&] { self->onTimer(); });
  });
}

void Session::onTimer() {
  if (!armed_ || closed_) return;
  if (Clock::now() < deadline_) return wait();
  armed_ = false;
  if (writing_) return shutdown();
  if (idle_ && !requestBegun()) return shutdown();
  if (idle_) {  // a request has begun: from now on it must arrive within the read timeout
    idle_ = false;
    return arm(limits_.readTimeoutMs);
  }
  timedOut_ = true;
  beast::error_code ignored;
  socket_.cancel(ignored);
}

void Session::onRead(beast::error_code ec) {
  reading_ = false;
  // A read that completed while the connection was being closed: its request is dropped unrun.
  if (closed_) return;
  disarm();
  if (timedOut_) return refuse(408);
  if (ec == asio::error::operation_aborted && draining_) {
    if (!requestBegun()) return shutdown();
    idle_ = false;
    arm(limits_.readTimeoutMs);
    return parse();
  }
  if (ec == bhttp::error::end_of_stream) return shutdown();
  if (ec == bhttp::error::body_limit) return refuse(413);
  if (ec == bhttp::error::header_limit) return refuse(431);
  if (ec == bhttp::error::buffer_overflow && (!parser_->is_header_done() || trailersPending())) return refuse(431);
  if (ec) {
    // A request that breaks HTTP is answered; a broken connection is just closed.
    if (std::string_view(ec.category().name()) == "beast.http") return refuse(400);
    return shutdown();
  }
  auto& req = parser_->get();
  keepAlive_ = req.keep_alive();
  version_ = req.version();
  // The views into the request stay valid until the next read, which the answer begins at the earliest.
  dispatcher_.handle({req.method_string(), req.target(), req[bhttp::field::content_type], std::move(req.body()),
                      {std::string(req["Idempotency-Key"]), std::string(req["X-Forwarded-For"])}},
                     client_, shared_from_this());
}

void Session::answer(Response r) {
  if (!closed_ && !failed_) write(std::move(r));
}

Exchange::Post Session::later() {
  // The answer may come from another thread (a save waits for its batch): it is written from the
  // connection's executor, like every other step of it. Until then the request counts as work of the
  // server's threads, which would otherwise return while a stop waits for it.
  asio::any_io_executor work = asio::prefer(socket_.get_executor(), asio::execution::outstanding_work.tracked);
  return [self = shared_from_this(), work](std::function<void()> f) {
    asio::dispatch(self->socket_.get_executor(), [self, f = std::move(f)] { self->guarded(f); });
  };
}

void Session::refuse(int status) {
  dispatcher_.recordRefusal(client_, status);
  keepAlive_ = false;
  version_ = 11;
  write(Response{status, "text/plain; charset=utf-8", ""});
}

void Session::write(Response r) {
  answering_ = true;
  keepAlive_ = keepAlive_ && !draining_ && !failed_;
  response_ = std::move(r);
  const size_t length = response_.body.size();
  writeHead(head_, response_.status, version_, keepAlive_, response_.contentType, length);
  buffers_.clear();
  buffers_.emplace_back(head_.data(), head_.size());
  response_.body.forEach([&](std::string_view piece) {
    if (!piece.empty()) buffers_.emplace_back(piece.data(), piece.size());
  });
  // Most answers fit the socket's buffer: written at once, they need no asynchronous step.
  beast::error_code ec;
  size_t written = socket_.write_some(buffers_, ec);
  if (ec == asio::error::would_block || ec == asio::error::try_again) ec = {};
  if (ec || written == head_.size() + length) return onWrite(ec);
  writeOn(written);
}

void Session::writeOn(size_t written) {
  while (written > 0 && written >= buffers_.front().size()) {
    written -= buffers_.front().size();
    buffers_.erase(buffers_.begin());
  }
  if (written > 0) buffers_.front() += written;
  writing_ = true;
  arm(limits_.readTimeoutMs);
  asio::async_write(socket_, buffers_, [self = shared_from_this()](beast::error_code ec, size_t) {
    self->writing_ = false;
    self->disarm();
    self->guarded([&] { self->onWrite(ec); });
  });
}

void Session::onWrite(beast::error_code ec) {
  response_ = Response{};
  if (ec || !keepAlive_ || draining_) return shutdown();
  read(false);
}

}  // namespace quiz::http
