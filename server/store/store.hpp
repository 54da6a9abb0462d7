#pragma once
// The injected store: one connection pool and the repositories over it. Routes take a Store&.
#include <memory>
#include <string>

#include "store/groups.hpp"
#include "store/news.hpp"
#include "store/packages.hpp"
#include "store/players.hpp"
#include "store/pool.hpp"
#include "store/quizzes.hpp"
#include "store/rankings.hpp"
#include "store/scores.hpp"
#include "store/tracking.hpp"

namespace quiz::store {

struct Store {
  explicit Store(std::unique_ptr<Pool> p)
      : pool(std::move(p)), quizzes(*pool), players(*pool), scores(*pool), rankings(*pool), groups(*pool),
        packages(*pool), news(*pool), tracking(*pool) {}

  std::unique_ptr<Pool> pool;
  QuizRepo quizzes;
  PlayerRepo players;
  ScoreRepo scores;
  RankingRepo rankings;
  GroupRepo groups;
  PackageRepo packages;
  NewsRepo news;
  TrackingRepo tracking;
};

// Opens the database named by url ("sqlite:<file>" or "postgresql://..."), creating a SQLite file
// and its folder when missing, and brings its schema up to date. Throws DbError or
// std::invalid_argument for an unknown scheme.
std::unique_ptr<Store> openStore(const std::string& url, size_t poolSize);

}  // namespace quiz::store
