/*
 * Turns each configured quiz into a store record and adds it.
 */
#include "service/seed.hpp"

namespace quiz::service {

void seedQuizzes(store::Store& store, const Config& config) {
  for (const auto& q : config.quizzes) store.quizzes.add(quizOf(q, config.jokerBonus));
}

}  // namespace quiz::service
