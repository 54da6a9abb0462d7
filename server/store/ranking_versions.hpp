#pragma once
// The change counter of a quiz's rankings (table ranking_versions). Every transaction that changes
// scores, totals or player names of a quiz raises it as its first statement; on PostgreSQL that
// also makes such transactions of one quiz take their row locks one after another.
#include <string>

#include "store/connection.hpp"

namespace quiz::store {

// Returns the quiz's new version.
int64_t raiseRankingVersion(Connection& c, const std::string& quizId);

// SQL of a one-row table with the column version: the quiz's counter (one '?', the quiz), 0 before
// the first change. Rankings read it in the same statement as their rows, so rows and version agree.
extern const char* const kRankingVersionTable;

}  // namespace quiz::store
