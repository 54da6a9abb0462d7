#include "CatalogueSecret.h"

#include <QByteArray>
#include <QtGlobal>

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
    const QByteArray fromEnvironment = qgetenv(ENVIRONMENT_VARIABLE);
    return fromEnvironment.isEmpty() ? builtIn() : QString::fromUtf8(fromEnvironment);
}

} // namespace CatalogueSecret
