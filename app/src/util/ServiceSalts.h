#pragma once

#include <QString>

// The two salts that the app shares with the back end: the score salt enters the checksum of every
// score submission, the uid salt proves an issued player id genuine. Both are set when the app is built
// (CMake cache variables QUIZ_SCORE_SALT and QUIZ_UID_SALT, by default the back end's defaults) and can
// be overridden at run time by the environment variables of the same names. App and back end must agree.
namespace ServiceSalts {

inline constexpr const char *SCORE_ENVIRONMENT_VARIABLE = "QUIZ_SCORE_SALT";
inline constexpr const char *UID_ENVIRONMENT_VARIABLE = "QUIZ_UID_SALT";

QString score();
QString uid();
QString builtInScore();
QString builtInUid();

} // namespace ServiceSalts
