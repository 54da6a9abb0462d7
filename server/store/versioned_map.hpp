#pragma once
// Values by key for many readers and few writers, each value with the ranking version it holds.
// find() takes no lock: two atomic loads of shared pointers (the table of keys, then the key's
// value). A value is replaced whole and never changed, so a reader holds one consistent version for
// as long as it keeps the pointer. The table of keys is copied only when a key is added; past
// maxEntries keys it starts over, so many small lists cannot grow it unbounded.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quiz::store {

template <typename V>
class VersionedMap {
 public:
  explicit VersionedMap(size_t maxEntries) : maxEntries_(maxEntries) {}

  // nullptr when the key holds nothing.
  std::shared_ptr<const V> find(const std::string& key) const {
    auto table = table_.load(std::memory_order_acquire);
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second->value.load(std::memory_order_acquire);
  }

  // A value of an older version than the one held is dropped (a slow read that a write overtook).
  void put(const std::string& key, std::shared_ptr<const V> value) {
    std::lock_guard lock(writing_);
    auto table = table_.load(std::memory_order_acquire);
    auto it = table->find(key);
    if (it != table->end()) {
      auto held = it->second->value.load(std::memory_order_acquire);
      if (!held || held->version <= value->version) it->second->value.store(std::move(value), std::memory_order_release);
      return;
    }
    auto next = table->size() >= maxEntries_ ? std::make_shared<Table>() : std::make_shared<Table>(*table);
    auto slot = std::make_shared<Slot>();
    slot->value.store(std::move(value), std::memory_order_relaxed);
    next->emplace(key, std::move(slot));
    table_.store(std::move(next), std::memory_order_release);
  }

 private:
  struct Slot {
    std::atomic<std::shared_ptr<const V>> value;
  };
  using Table = std::unordered_map<std::string, std::shared_ptr<Slot>>;

  const size_t maxEntries_;
  std::mutex writing_;  // put() against put(); readers never take it
  std::atomic<std::shared_ptr<const Table>> table_{std::make_shared<const Table>()};
};

}  // namespace quiz::store
