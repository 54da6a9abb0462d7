#pragma once
#include "store/connection.hpp"

namespace quiz::store {

// Applies every schema script of the connection's dialect that the database has not seen yet,
// each in its own transaction, recording its name. Safe to run from several processes at once.
void migrate(Connection& c);

}  // namespace quiz::store
