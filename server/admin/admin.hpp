#pragma once
// "quiz-server admin ...": manages quizzes, salts, competition groups, packages and news on the
// database the service uses. Secrets are read from standard input, never from the command line.
#include <iosfwd>
#include <string>
#include <vector>

#include "store/store.hpp"

namespace quiz::admin {

// Runs one admin command (args without "admin" and without --db/--config); returns the exit code.
int run(store::Store& store, const std::vector<std::string>& args, int64_t jokerBonus, std::istream& in,
        std::ostream& out, std::ostream& err);

extern const char* const kUsage;

}  // namespace quiz::admin
