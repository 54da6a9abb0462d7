#pragma once
// Text compiled into the program: the default configuration and the numbered schema scripts.
#include <string>
#include <vector>

namespace quiz::embedded {

struct Migration {
  std::string name;  // file name, e.g. "001_init.sql"; applied once, in name order
  std::string sql;
};

const char* defaultConfig();
const std::vector<Migration>& sqliteMigrations();
const std::vector<Migration>& postgresqlMigrations();

}  // namespace quiz::embedded
