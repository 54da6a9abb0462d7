#include "store/ranking_cache.hpp"

namespace quiz::store {

std::shared_ptr<const CachedRows> RankingCache::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}

void RankingCache::put(const std::string& key, std::shared_ptr<const CachedRows> rows) {
  std::lock_guard lock(mutex_);
  if (entries_.size() >= kMaxEntries && !entries_.count(key)) entries_.clear();
  entries_[key] = std::move(rows);
}

}  // namespace quiz::store
