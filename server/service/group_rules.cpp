/*
 * Decides on group titles, on what a viewer sees of a group and on who may score in it, from the
 * arguments alone.
 */
#include "service/group_rules.hpp"

#include "service/codec.hpp"
#include "service/names.hpp"

namespace quiz::service {

TitleCheck checkTitle(const std::string& title) {
  // validUtf8 must come first, since the later checks and utf8Length require valid UTF-8. Length
  // counts code points, so 40 two-byte letters pass.
  if (!validUtf8(title) || hasControl(title) || hasUnsafeCharacter(title)) return TitleCheck::BadText;
  size_t n = utf8Length(title);
  if (n < 1 || n > 40) return TitleCheck::BadLength;
  return TitleCheck::Ok;
}

nlohmann::json groupJson(const store::Group& g, int64_t viewerId) {
  nlohmann::json j{{"id", g.id}, {"title", g.title}, {"isCompetition", g.competition}, {"isPlayable", g.playable}};
  if (!g.code.empty()) j["code"] = g.code;
  if (g.ownerId == viewerId && !g.ownerUid.empty()) j["quizUid"] = g.ownerUid;
  return j;
}

bool mayPlayIn(const store::Group& g, bool isMember) { return g.playable && (g.competition || isMember); }

}  // namespace quiz::service
