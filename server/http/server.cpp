#include "http/server.hpp"

#include <mutex>

#include "http/session.hpp"

namespace quiz::http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct Server::Impl {
  // The acceptor runs on a strand of its own: its accept handlers and the close in stop() never overlap.
  Impl(const Dispatcher& d, ServerLimits l) : dispatcher(d), limits(l), acceptor(asio::make_strand(ioc)) {}

  void accept() {
    acceptor.async_accept(asio::make_strand(ioc), [this](boost::system::error_code ec, tcp::socket socket) {
      if (ec) {
        if (acceptor.is_open()) accept();
        return;
      }
      auto session = std::make_shared<Session>(std::move(socket), dispatcher, limits);
      {
        std::lock_guard lock(mutex);
        std::erase_if(sessions, [](const std::weak_ptr<Session>& w) { return w.expired(); });
        sessions.push_back(session);
      }
      session->start();
      accept();
    });
  }

  const Dispatcher& dispatcher;
  ServerLimits limits;
  asio::io_context ioc;
  tcp::acceptor acceptor;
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
  for (unsigned i = 0; i < std::max(1u, threads); ++i) impl_->threads.emplace_back([this] { impl_->ioc.run(); });
}

void Server::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopped) return;
    impl_->stopped = true;
    for (auto& w : impl_->sessions)
      if (auto s = w.lock()) s->close();
  }
  asio::post(impl_->acceptor.get_executor(), [this] {
    boost::system::error_code ec;
    impl_->acceptor.close(ec);
  });
  // Without pending work the threads return; requests being answered finish first.
  for (auto& t : impl_->threads) t.join();
  impl_->threads.clear();
}

}  // namespace quiz::http
