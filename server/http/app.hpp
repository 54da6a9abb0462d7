#pragma once
// The assembled service: every route registered over one store, with its metrics and access log.
#include <cstdio>
#include <memory>

#include "http/context.hpp"
#include "http/dispatcher.hpp"

namespace quiz::http {

class App {
 public:
  // log: where access-log lines go; nullptr for none. limits: the guards against abuse (a limit of 0
  // is off, as in a default-constructed Limits).
  App(store::Store& store, std::function<int64_t()> now, FILE* log, const service::Limits& limits = {});
  const Dispatcher& dispatcher() const { return *dispatcher_; }

 private:
  Guards guards_;
  Context context_;
  Router router_;
  std::unique_ptr<Metrics> metrics_;
  AccessLog log_;
  std::unique_ptr<Dispatcher> dispatcher_;
};

}  // namespace quiz::http
