#include "http/server.hpp"

#include <cstdio>
#include <mutex>

#include "http/connection_limiter.hpp"
#include "http/session.hpp"

namespace quiz::http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Accepting fails with these while the process or the system is out of descriptors or memory; trying
// again at once would fail the same way, so the accept loop pauses this long instead of spinning.
constexpr std::chrono::milliseconds kAcceptPause{100};

bool outOfResources(const boost::system::error_code& ec) {
  return ec == asio::error::no_descriptors || ec == boost::system::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}

}  // namespace

struct Server::Impl {
  // The acceptor and its pause timer run on a strand of their own: their handlers and the close in
  // stop() never overlap.
  Impl(const Dispatcher& d, ServerLimits l)
      : dispatcher(d),
        limits(l),
        limiter(l.maxConnections, l.maxConnectionsPerAddress),
        acceptor(asio::make_strand(ioc)),
        pause(acceptor.get_executor()) {}

  void accept() {
    acceptor.async_accept(asio::make_strand(ioc), [this](boost::system::error_code ec, Session::Socket socket) {
      if (!acceptor.is_open()) return;
      if (ec && outOfResources(ec)) return waitForResources(ec);
      if (!ec) {
        starved = false;
        admit(std::move(socket));
      }
      accept();
    });
  }

  void waitForResources(const boost::system::error_code& ec) {
    if (!starved) std::fprintf(stderr, "quiz-server: cannot accept (%s), trying again every %lld ms\n",
                               ec.message().c_str(), static_cast<long long>(kAcceptPause.count()));
    starved = true;
    pause.expires_after(kAcceptPause);
    pause.async_wait([this](boost::system::error_code e) {
      if (!e && acceptor.is_open()) accept();
    });
  }

  // Starts a session for the connection, or closes it at once when it is over a cap or the server stops.
  void admit(Session::Socket socket) {
    boost::system::error_code ec;
    auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    auto slot = limiter.admit(peer.address());
    if (!slot) return dispatcher.recordRefusedConnection();
    auto session = std::make_shared<Session>(std::move(socket), dispatcher, limits, std::move(*slot));
    // Started under the lock, so that a drain of stop() is queued after the session's first read.
    std::lock_guard lock(mutex);
    if (stopped) return;
    std::erase_if(sessions, [](const std::weak_ptr<Session>& w) { return w.expired(); });
    sessions.push_back(session);
    session->start();
  }

  // Runs the io_context until it has no more work. A handler that throws (a connection catches what
  // its own steps throw) is logged and counted, and the thread runs on.
  void run() {
    for (;;) {
      try {
        ioc.run();
        return;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "quiz-server: a server step failed: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "quiz-server: a server step failed\n");
      }
      dispatcher.recordFailure();
    }
  }

  // Calls f for every session still open.
  template <class F>
  void forEachSession(F f) {
    std::lock_guard lock(mutex);
    for (auto& w : sessions)
      if (auto s = w.lock()) f(*s);
  }

  const Dispatcher& dispatcher;
  ServerLimits limits;
  ConnectionLimiter limiter;  // before the io_context: sessions hold slots until it is gone
  asio::io_context ioc;
  tcp::acceptor acceptor;
  asio::steady_timer pause;
  bool starved = false;  // the last accept failed for want of resources
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::vector<std::weak_ptr<Session>> sessions;
  bool stopped = false;
};

Server::Server(const Dispatcher& dispatcher, const std::string& host, unsigned short port, ServerLimits limits)
    : impl_(std::make_unique<Impl>(dispatcher, limits)) {
  tcp::endpoint ep(asio::ip::make_address(host), port);
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen(asio::socket_base::max_listen_connections);
}

Server::~Server() { stop(); }

unsigned short Server::port() const { return impl_->acceptor.local_endpoint().port(); }

void Server::start(unsigned threads) {
  impl_->accept();
  for (unsigned i = 0; i < std::max(1u, threads); ++i) impl_->threads.emplace_back([this] { impl_->run(); });
}

void Server::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopped) return;
    impl_->stopped = true;
  }
  asio::post(impl_->acceptor.get_executor(), [this] {
    boost::system::error_code ec;
    impl_->acceptor.close(ec);
    impl_->pause.cancel();
  });
  impl_->forEachSession([](Session& s) { s.drain(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(impl_->limits.shutdownGraceMs);
  if (!impl_->limiter.waitUntilNone(deadline)) impl_->forEachSession([](Session& s) { s.close(); });
  // Without pending work the threads return.
  for (auto& t : impl_->threads) t.join();
  impl_->threads.clear();
}

}  // namespace quiz::http
