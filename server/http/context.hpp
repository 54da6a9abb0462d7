#pragma once
// What every route registration is given: the store and the clock.
#include <cstdint>
#include <functional>

#include "store/store.hpp"

namespace quiz::http {

struct Context {
  store::Store& store;
  std::function<int64_t()> now;  // milliseconds since 1970-01-01 UTC
};

int64_t systemNow();

}  // namespace quiz::http
