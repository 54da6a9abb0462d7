#pragma once
// Requests and answers as the routes see them, independent of the HTTP library.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quiz::http {

struct Request {
  std::string method;                        // "GET", "POST", ...
  std::string path;                          // percent-decoded path
  std::vector<std::string> params;           // the ':name' segments of the matched route, in order
  std::map<std::string, std::string> query;  // decoded query parameters
  std::string contentType;
  std::string body;
  std::string client;          // the client's address (see clientAddress)
  std::string idempotencyKey;  // the Idempotency-Key header; empty when not sent
};

// The header fields the service reads besides the content type.
struct RequestHeaders {
  std::string idempotencyKey;
  std::string forwardedFor;  // X-Forwarded-For, heeded only from a trusted proxy
};

// An answer's bytes, in pieces sent one after another as they are: bytes of the body's own, and
// bytes it shares with a cache without copying them, which its owner keeps alive and unchanged for as
// long as the body lives.
class Body {
 public:
  Body() = default;
  Body(std::string bytes) : own_(std::move(bytes)) {}
  Body(const char* bytes) : own_(bytes) {}
  // Appends a copy of bytes.
  void append(std::string_view bytes);
  // Appends bytes of owner's without copying them. All shared pieces of a body have one owner.
  void share(std::string_view bytes, std::shared_ptr<const void> owner);
  size_t size() const;
  // Calls f with each piece, in order, as a std::string_view.
  template <typename F>
  void forEach(F f) const {
    if (pieces_.empty()) return f(std::string_view(own_));
    for (const Piece& p : pieces_)
      f(p.shared ? std::string_view(p.shared, p.size) : std::string_view(own_).substr(p.at, p.size));
  }

 private:
  struct Piece {
    const char* shared;  // nullptr: own_ from `at`
    size_t at, size;
  };
  std::string own_;
  std::vector<Piece> pieces_;  // none: own_ is the whole body
  std::shared_ptr<const void> owner_;
};

struct Response {
  int status = 200;
  std::string_view contentType = "application/json";  // a literal: the routes' types are fixed
  Body body;
};

inline Response json(std::string body) { return {200, "application/json", std::move(body)}; }
inline Response text(std::string body) { return {200, "text/plain; charset=utf-8", std::move(body)}; }
// A refusal: status with an empty body, so the app sees a failed request and no JSON.
inline Response refuse(int status) { return {status, "text/plain; charset=utf-8", ""}; }

}  // namespace quiz::http
