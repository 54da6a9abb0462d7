#include <algorithm>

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

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kDay = 1440 * kMinute;

// An Idempotency-Key: 1 to 255 visible ASCII characters.
bool validKey(const std::string& key) {
  return !key.empty() && key.size() <= 255 &&
         std::all_of(key.begin(), key.end(), [](char ch) { return ch > ' ' && ch < 0x7f; });
}

store::SubmissionRules rulesAt(const service::Limits& l, int64_t now) {
  store::SubmissionRules r;
  if (l.idempotencyKeyDays) r.keysSince = now - l.idempotencyKeyDays * kDay;
  if (l.repeatWindowMinutes) r.repeatsSince = now - l.repeatWindowMinutes * kMinute;
  if (l.secondsBetweenGames) r.lastGameAfter = now - l.secondsBetweenGames * 1000;
  r.daySince = now - kDay;
  r.gamesPerDay = l.gamesPerDay;
  return r;
}

// A repeated submission is answered as the saved one was: the name was unique, the address
// registered if it was then, and the ranking it went into (as it is now). Nothing is saved.
Response replay(Context& c, const store::Player& p, const store::Repeated& first) {
  json answer = {{"nameUnique", true}};
  if (first.registered) answer["inxmailStatus"] = true;
  service::Rankings rankings(c.store.rankings);
  answer["highscoreWrapperList"] = rankings.totals(p.quizId, first.groupId, p.id)["highscoreWrapperList"];
  return jsonAnswer(answer);
}

Response submit(Context& c, const Request& req) {
  const auto& limits = c.guards.limits;
  auto form = service::parseForm(req.body);
  if (!form || !form->count("value") || !form->count("checksum")) return refuse(400);
  if (!req.idempotencyKey.empty() && !validKey(req.idempotencyKey)) return refuse(400);
  auto uid = service::submissionUid(form->at("value"));
  if (!uid) return refuse(400);
  auto player = c.store.players.byUid(*uid);
  if (!player) return refuse(404);
  auto quiz = c.store.quizzes.find(player->quizId);
  if (!quiz) return refuse(404);
  auto read = service::readSubmission(form->at("value"), form->at("checksum"), quiz->scoreSalt, quiz->maxPoints);
  if (auto refusal = std::get_if<service::Refusal>(&read)) return refuse(statusOf(*refusal));
  auto& sub = std::get<service::Submission>(read);
  if (limits.pointsMultiple > 1 && sub.points % limits.pointsMultiple != 0) return refuse(400);
  auto choice = chooseGroup(c, *form, *player);
  if (choice.refusal) return refuse(choice.refusal);

  const int64_t now = c.now();
  std::optional<std::string> key;
  if (!req.idempotencyKey.empty()) key = req.idempotencyKey;
  store::NewScore score{*player, sub.name, service::nameKeys(sub.name), sub.points, std::nullopt, std::nullopt, now,
                        key, service::md5Hex(form->at("value") + "#" + form->at("checksum"))};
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
  store::Repeated first;
  switch (c.store.scores.save(score, &saved, rulesAt(limits, now), &first)) {
    case store::SaveResult::NameTaken: return jsonAnswer({{"nameUnique", false}});
    case store::SaveResult::Repeated: return replay(c, *player, first);
    case store::SaveResult::TooFast: return refuse(429);
    case store::SaveResult::Saved: break;
  }
  answer["nameUnique"] = true;
  service::Rankings rankings(c.store.rankings);
  answer["highscoreWrapperList"] =
      rankings.totalsAfterSave(player->quizId, score.groupId.value_or(0), saved)["highscoreWrapperList"];
  return jsonAnswer(answer);
}

}  // namespace

// Saves one game's score. Refusals carry no JSON: 400 malformed (also a bad Idempotency-Key, points
// that no game reaches, or a name with invisible characters or without a letter or digit), 403 bad
// checksum or a group the player may not play in, 404 unknown uid or group, 422 points or name out of
// bounds, 429 a game too soon after the player's last one or past the day's games. A repeat of a saved
// submission (same key, or without a key the same value and checksum shortly after) is answered again
// and saves nothing.
void registerSubmissionRoutes(Router& r, Context& c) {
  r.add("POST", "/highscore", [&c](const Request& req) { return submit(c, req); });
}

}  // namespace quiz::http
