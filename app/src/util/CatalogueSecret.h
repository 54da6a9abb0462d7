#pragma once

#include <QString>

// The secret with which encoded question catalogues are checksummed. It is set when the app is built
// (CMake cache variable QUIZ_CATALOGUE_SECRET, 21 characters by convention) and can be overridden at run
// time by the environment variable QUIZ_CATALOGUE_SECRET, so that quiz makers' tools and tests can use
// another key without a rebuild. App and catalogues must agree on it.
namespace CatalogueSecret {

inline constexpr const char *ENVIRONMENT_VARIABLE = "QUIZ_CATALOGUE_SECRET";

// The environment's value when set and not empty, otherwise the built-in one.
QString value();
QString builtIn();

} // namespace CatalogueSecret
