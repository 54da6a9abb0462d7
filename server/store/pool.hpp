#pragma once
// A fixed set of connections shared by the request threads. acquire() blocks while all are leased.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "store/connection.hpp"

namespace quiz::store {

class Pool {
 public:
  using Factory = std::function<std::unique_ptr<Connection>()>;

  // Opens connections lazily, at most size of them; factory throws DbError when it cannot connect.
  Pool(Factory factory, size_t size);

  class Lease {
   public:
    Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
    Lease(Lease&&) = default;
    ~Lease();
    Connection& operator*() const { return *c_; }
    Connection* operator->() const { return c_.get(); }

   private:
    Pool* pool_;
    std::unique_ptr<Connection> c_;
  };

  Lease acquire();
  Dialect dialect();
  // A connection of the pool's kind that is not one of its connections, for a task of its own.
  std::unique_ptr<Connection> open() { return factory_(); }

 private:
  void release(std::unique_ptr<Connection> c);

  Factory factory_;
  size_t size_;
  size_t opened_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace quiz::store
