#pragma once
#include <functional>
#include <map>
#include <string>

#include "store/connection.hpp"

namespace quiz::store {

// Work in C++ that belongs to a schema script, for what SQL cannot compute: run right after the
// script of that name, in its transaction, and only when the script is applied.
using MigrationSteps = std::map<std::string, std::function<void(Connection&)>>;

// Applies every schema script of the connection's dialect that the database has not seen yet,
// each in its own transaction with its step, recording its name. Safe to run from several
// processes at once.
void migrate(Connection& c, const MigrationSteps& steps = {});

}  // namespace quiz::store
