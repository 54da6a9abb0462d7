#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"
#include "service/email.hpp"
#include "service/group_rules.hpp"
#include "service/names.hpp"
#include "service/rankings.hpp"
#include "service/submission.hpp"

namespace quiz::http {
namespace {

using nlohmann::json;

int statusOf(service::Refusal r) {
  switch (r) {
    case service::Refusal::BadEncoding:
    case service::Refusal::UnsafeName: return 400;
    case service::Refusal::BadChecksum: return 403;
    case service::Refusal::BadPoints:
    case service::Refusal::BadName: break;
  }
  return 422;
}

// The group a score goes into: nullopt for none, or a refusal status.
struct GroupChoice {
  std::optional<store::Group> group;
  int refusal = 0;
};

GroupChoice chooseGroup(Context& c, const std::map<std::string, std::string>& form, const store::Player& p) {
  auto it = form.find("highscoreGroup");
  if (it == form.end()) return {};
  auto id = wholeNumber(it->second);
  if (!id) return {std::nullopt, 400};
  auto g = c.store.groups.byId(*id);
  if (!g || g->quizId != p.quizId) return {std::nullopt, 404};
  bool member = !g->competition && c.store.groups.isMember(g->id, p.id);
  if (!service::mayPlayIn(*g, member)) return {std::nullopt, 403};
  return {g, 0};
}

Response submit(Context& c, const Request& req) {
  auto form = service::parseForm(req.body);
  if (!form || !form->count("value") || !form->count("checksum")) return refuse(400);
  auto uid = service::submissionUid(form->at("value"));
  if (!uid) return refuse(400);
  auto player = c.store.players.byUid(*uid);
  if (!player) return refuse(404);
  auto quiz = c.store.quizzes.find(player->quizId);
  if (!quiz) return refuse(404);
  auto read = service::readSubmission(form->at("value"), form->at("checksum"), quiz->scoreSalt, quiz->maxPoints);
  if (auto refusal = std::get_if<service::Refusal>(&read)) return refuse(statusOf(*refusal));
  auto& sub = std::get<service::Submission>(read);
  auto choice = chooseGroup(c, *form, *player);
  if (choice.refusal) return refuse(choice.refusal);

  store::NewScore score{*player, sub.name, service::nameKeys(sub.name), sub.points, std::nullopt, std::nullopt, c.now()};
  json answer = json::object();
  bool competition = choice.group && choice.group->competition;
  if (choice.group) score.groupId = choice.group->id;
  if (competition && sub.email) {
    if (!service::acceptableEmail(*sub.email)) {
      bool taken = c.store.players.nameTaken(*player, score.name, score.nameKeys);
      return jsonAnswer({{"nameUnique", !taken}, {"inxmailStatus", false}});
    }
    score.email = sub.email;
    answer["inxmailStatus"] = true;
  }
  store::SavedTotal saved;
  if (c.store.scores.save(score, &saved) == store::SaveResult::NameTaken) return jsonAnswer({{"nameUnique", false}});
  answer["nameUnique"] = true;
  service::Rankings rankings(c.store.rankings);
  answer["highscoreWrapperList"] =
      rankings.totalsAfterSave(player->quizId, score.groupId.value_or(0), saved)["highscoreWrapperList"];
  return jsonAnswer(answer);
}

}  // namespace

// Saves one game's score. Refusals carry no JSON: 400 malformed or a name with invisible characters
// or without a letter or digit, 403 bad checksum or a group the player may not play in, 404 unknown
// uid or group, 422 points or name out of bounds.
void registerSubmissionRoutes(Router& r, Context& c) {
  r.add("POST", "/highscore", [&c](const Request& req) { return submit(c, req); });
}

}  // namespace quiz::http
