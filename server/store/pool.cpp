/*
 * Lends connections to threads: acquire() reuses an idle one or opens another, and a Lease hands
 * its connection back when destroyed, waking one waiter.
 */
#include "store/pool.hpp"

namespace quiz::store {

Pool::Pool(Factory factory, size_t size) : factory_(std::move(factory)), size_(size ? size : 1) {}

Pool::Lease::~Lease() {
  if (c_) pool_->release(std::move(c_));
}

Pool::Lease Pool::acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return !idle_.empty() || opened_ < size_; });
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }
  // Counted before unlocking, so threads that open connections at the same time cannot exceed
  // size_.
  ++opened_;
  lock.unlock();
  try {
    return Lease(*this, factory_());
  } catch (...) {
    std::lock_guard again(mutex_);
    --opened_;
    freed_.notify_one();
    throw;
  }
}

Dialect Pool::dialect() { return acquire()->dialect(); }

void Pool::release(std::unique_ptr<Connection> c) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(c));
  freed_.notify_one();
}

}  // namespace quiz::store
