#include "store/ranking_cache.hpp"

namespace quiz::store {

std::shared_ptr<const CachedRows> RankingCache::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}

void RankingCache::put(const std::string& key, std::shared_ptr<const CachedRows> rows) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  // A list read at an older version (a reader that began before a save) does not replace a newer one.
  if (it != entries_.end()) {
    if (it->second->version <= rows->version) it->second = std::move(rows);
    return;
  }
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_.emplace(key, std::move(rows));
}

}  // namespace quiz::store
