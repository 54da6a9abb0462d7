// The tests' HTTP client: plain sockets, a new connection per request or one kept open, so that the
// bytes on the wire are exactly what a test says.
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "harness.hpp"
#include "service/codec.hpp"

namespace quiz::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

namespace {

// The caller owns the buffer because one read can take in bytes past the end of an answer;
// Connection passes the same buffer each time, so those bytes start the next reply. Errors are not
// reported: without a complete header the reply has status 0, and a body cut short comes back with
// its status and what had arrived.
Reply readReply(asio::ip::tcp::socket& socket, beast::flat_buffer& buffer) {
  boost::system::error_code ec;
  bhttp::response_parser<bhttp::string_body> parser;
  parser.body_limit(64 * 1024 * 1024);
  bhttp::read(socket, buffer, parser, ec);
  if (!parser.is_header_done()) return {};
  auto& res = parser.get();
  return {static_cast<int>(res.result_int()), std::string(res[bhttp::field::content_type]), res.body()};
}

// With QUIZ_TEST_RECORD_REQUESTS naming a folder, what one connection sent is kept there as a file
// named by its MD5: the starting inputs of the fuzzer of the request path (scripts/fuzz-seeds).
void record(const std::string& bytes) {
  const char* folder = std::getenv("QUIZ_TEST_RECORD_REQUESTS");
  if (!folder || bytes.empty()) return;
  std::filesystem::create_directories(folder);
  // The name depends only on the bytes, so a request sent again overwrites its own file instead of
  // adding another.
  std::ofstream(std::filesystem::path(folder) / service::md5Hex(bytes), std::ios::binary) << bytes;
}

}  // namespace

Reply raw(unsigned short port, const std::string& bytes) {
  asio::io_context ioc;
  asio::ip::tcp::socket socket(ioc);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  boost::system::error_code ec;
  // A write error is dropped on purpose of the read below: a server that refuses a request early
  // may close before taking all of it, and its answer can still be there.
  asio::write(socket, asio::buffer(bytes), ec);
  record(bytes);
  beast::flat_buffer buffer;
  return readReply(socket, buffer);
}

// The socket is built from ioc, so ioc has to be declared before it; members are destroyed in
// reverse, which closes the socket first.
struct Connection::Impl {
  asio::io_context ioc;
  asio::ip::tcp::socket socket{ioc};
  beast::flat_buffer buffer;
  std::string sent;
};

Connection::Connection(unsigned short port, const std::string& from) : impl_(std::make_unique<Impl>()) {
  impl_->socket.open(asio::ip::tcp::v4());
  // Binding before connecting fixes the address the server sees; port 0 lets the system pick a
  // free one.
  impl_->socket.bind({asio::ip::make_address(from), 0});
  impl_->socket.connect({asio::ip::make_address("127.0.0.1"), port});
}

// Everything sent on the connection becomes one recorded file, written only when the connection
// ends.
Connection::~Connection() { record(impl_->sent); }

void Connection::send(const std::string& bytes) {
  boost::system::error_code ec;
  asio::write(impl_->socket, asio::buffer(bytes), ec);
  if (std::getenv("QUIZ_TEST_RECORD_REQUESTS")) impl_->sent += bytes;
}

void Connection::waitUntilDelivered() {
  int unacknowledged = 0;
  for (int i = 0; i < 10000; ++i) {
    // SIOCOUTQ gives the bytes in the send queue that the peer has not yet acknowledged. A failing
    // ioctl also ends the wait, without a test failure.
    if (ioctl(impl_->socket.native_handle(), SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << unacknowledged << " bytes still unacknowledged";
}

Reply Connection::receive() { return readReply(impl_->socket, impl_->buffer); }

Reply Connection::get(const std::string& target) {
  send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  return receive();
}

Reply request(unsigned short port, const std::string& method, const std::string& target, const std::string& body,
              const std::vector<std::string>& headers) {
  std::string msg = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  for (const auto& h : headers) msg += h + "\r\n";
  if (method == "POST")
    msg += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return raw(port, msg + "\r\n" + body);
}

}  // namespace quiz::test
