/*
 * Passes each salt's environment variable name and its compiled-in UTF-8 text to
 * BuiltInKey::value(); the #error stops a build that leaves either macro undefined.
 */
#include "ServiceSalts.h"

#include "BuiltInKey.h"

#if !defined(QUIZ_SCORE_SALT) || !defined(QUIZ_UID_SALT)
#error "QUIZ_SCORE_SALT and QUIZ_UID_SALT must be defined by the build"
#endif

namespace ServiceSalts {

QString builtInScore()
{
    return QString::fromUtf8(QUIZ_SCORE_SALT);
}

QString builtInUid()
{
    return QString::fromUtf8(QUIZ_UID_SALT);
}

QString score()
{
    return BuiltInKey::value(SCORE_ENVIRONMENT_VARIABLE, builtInScore());
}

QString uid()
{
    return BuiltInKey::value(UID_ENVIRONMENT_VARIABLE, builtInUid());
}

} // namespace ServiceSalts
