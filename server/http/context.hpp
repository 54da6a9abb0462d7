#pragma once
// What every route registration is given: the store, the clock and this process's guards.
#include <cstdint>
#include <functional>

#include "http/guards.hpp"
#include "store/store.hpp"

namespace quiz::http {

struct Context {
  store::Store& store;
  std::function<int64_t()> now;  // milliseconds since 1970-01-01 UTC
  Guards& guards;
};

int64_t systemNow();

}  // namespace quiz::http
