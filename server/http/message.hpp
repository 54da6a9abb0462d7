#pragma once
// Requests and answers as the routes see them, independent of the HTTP library.
#include <map>
#include <string>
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

struct Response {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

inline Response json(std::string body) { return {200, "application/json", std::move(body)}; }
inline Response text(std::string body) { return {200, "text/plain; charset=utf-8", std::move(body)}; }
// A refusal: status with an empty body, so the app sees a failed request and no JSON.
inline Response refuse(int status) { return {status, "text/plain; charset=utf-8", ""}; }

}  // namespace quiz::http
