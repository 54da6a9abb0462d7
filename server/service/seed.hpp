#pragma once
#include "service/config.hpp"
#include "store/store.hpp"

namespace quiz::service {

// Creates every configured quiz the database lacks, with the configured salts. Existing quizzes
// keep their stored salts (changed with "admin salt set").
void seedQuizzes(store::Store& store, const Config& config);

}  // namespace quiz::service
