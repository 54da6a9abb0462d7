// The tests' HTTP client: plain sockets, one connection per request, so that the bytes on the wire
// are exactly what a test says.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "harness.hpp"

namespace quiz::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

Reply raw(unsigned short port, const std::string& bytes) {
  asio::io_context ioc;
  asio::ip::tcp::socket socket(ioc);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  boost::system::error_code ec;
  asio::write(socket, asio::buffer(bytes), ec);
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  parser.body_limit(64 * 1024 * 1024);
  bhttp::read(socket, buffer, parser, ec);
  if (!parser.is_header_done()) return {};
  auto& res = parser.get();
  return {static_cast<int>(res.result_int()), std::string(res[bhttp::field::content_type]), res.body()};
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
