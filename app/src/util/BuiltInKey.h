#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A key baked into the app at build time that the environment variable of the same name can replace at
// run time (for tools, tests and other deployments), without a rebuild.
namespace BuiltInKey {

// The environment's value when set and not empty (read as UTF-8), otherwise builtIn.
inline QString value(const char *environmentVariable, const QString &builtIn)
{
    const QByteArray fromEnvironment = qgetenv(environmentVariable);
    return fromEnvironment.isEmpty() ? builtIn : QString::fromUtf8(fromEnvironment);
}

} // namespace BuiltInKey
