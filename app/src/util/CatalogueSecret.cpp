/*
 * Supplies the checksum secret, falling back from the environment to the build's value, and stops
 * compilation when the build defines none.
 */
#include "CatalogueSecret.h"

#include "BuiltInKey.h"

#ifndef QUIZ_CATALOGUE_SECRET
#error "QUIZ_CATALOGUE_SECRET must be defined by the build"
#endif

namespace CatalogueSecret {

QString builtIn()
{
    return QString::fromUtf8(QUIZ_CATALOGUE_SECRET);
}

QString value()
{
    return BuiltInKey::value(ENVIRONMENT_VARIABLE, builtIn());
}

} // namespace CatalogueSecret
