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

// What the writer's job leaves for the answer.
struct Outcome {
  store::SaveResult result = store::SaveResult::Saved;
  store::Repeated first;
  std::optional<store::Ranking> ranking;  // the ranking as the save left it, when the writer had it
};

// On PostgreSQL the saves of a batch go to the database together, one call for many.
struct SaveTogether final : store::Writer::Together {
  store::BatchedSave save;
  const void* kind() const override {
    static const char kind = 0;
    return &kind;
  }
  size_t runTogether(store::Connection& db, const std::vector<store::Writer::Together*>& next) override {
    std::vector<store::BatchedSave*> saves;
    for (auto* t : next) saves.push_back(&static_cast<SaveTogether*>(t)->save);
    return store::ScoreRepo::saveAllIn(db, saves);
  }
};

// Checks a submission on the request's thread and queues its save to the writer, which answers
// through later once the save's batch has committed. A refusal is answered at once.
void submit(Context& c, const Request& req, Later later) {
  const auto& limits = c.guards.limits;
  auto refuseNow = [&](int status) { later([status] { return refuse(status); }); };
  auto form = service::parseForm(req.body);
  if (!form || !form->count("value") || !form->count("checksum")) return refuseNow(400);
  if (!req.idempotencyKey.empty() && !validKey(req.idempotencyKey)) return refuseNow(400);
  auto uid = service::submissionUid(form->at("value"));
  if (!uid) return refuseNow(400);
  auto found = c.store.players.byUidWithQuiz(*uid);
  if (!found) return refuseNow(404);
  const auto& [player, quiz] = *found;
  auto read = service::readSubmission(form->at("value"), form->at("checksum"), quiz.scoreSalt, quiz.maxPoints);
  if (auto refusal = std::get_if<service::Refusal>(&read)) return refuseNow(statusOf(*refusal));
  auto& sub = std::get<service::Submission>(read);
  if (limits.pointsMultiple > 1 && sub.points % limits.pointsMultiple != 0) return refuseNow(400);
  auto choice = chooseGroup(c, *form, player);
  if (choice.refusal) return refuseNow(choice.refusal);

  const int64_t at = c.now();
  std::optional<std::string> key;
  if (!req.idempotencyKey.empty()) key = req.idempotencyKey;
  auto score = std::make_shared<store::NewScore>(store::NewScore{
      player, sub.name, service::nameKeys(sub.name), sub.points, std::nullopt, std::nullopt, at, key,
      service::md5Hex(form->at("value") + "#" + form->at("checksum"))});
  bool competition = choice.group && choice.group->competition;
  if (choice.group) score->groupId = choice.group->id;
  if (competition && sub.email) {
    if (!service::acceptableEmail(*sub.email)) {
      bool taken = c.store.players.nameTaken(player, score->name, score->nameKeys);
      return later([taken] { return jsonAnswer({{"nameUnique", !taken}, {"inxmailStatus", false}}); });
    }
    score->email = sub.email;
  }
  auto outcome = std::make_shared<Outcome>();
  store::Writer::Job job;
  std::shared_ptr<SaveTogether> together;
  // A save writes nothing unless it saves (ScoreRepo::saveIn): no savepoint needed. Should it fail
  // part way, its batch is run again one job a transaction. On PostgreSQL the saves of a batch go to
  // the database in one call.
  job.savepoint = false;
  if (c.store.pool->dialect() == store::Dialect::Postgresql) {
    together = std::make_shared<SaveTogether>();
    together->save.score = score.get();
    together->save.rules = rulesAt(limits, at);
    job.together = together;
  }
  job.run = [&c, score, outcome, together, rules = rulesAt(limits, at)](store::Connection& db) {
    store::SavedTotal saved;
    if (together) {
      outcome->result = together->save.result;
      outcome->first = together->save.repeated;
      saved = together->save.saved;
    } else {
      outcome->result = store::ScoreRepo::saveIn(db, *score, &saved, rules, &outcome->first);
    }
    if (outcome->result != store::SaveResult::Saved) return false;
    c.store.rankings.carryForward(db, score->player.quizId, score->groupId.value_or(0), service::kRankingRows,
                                  saved, service::kGameWindows);
    outcome->ranking = c.store.rankings.saved(score->player.quizId, score->groupId.value_or(0), saved);
    return true;
  };
  job.done = [&c, score, outcome, later](std::exception_ptr failed) {
    later([&c, score, outcome, failed]() -> Response {
      if (failed) std::rethrow_exception(failed);
      switch (outcome->result) {
        case store::SaveResult::NameTaken: return jsonAnswer({{"nameUnique", false}});
        case store::SaveResult::Repeated: return replay(c, score->player, outcome->first);
        case store::SaveResult::TooFast: return refuse(429);
        case store::SaveResult::GroupGone: return refuse(404);  // as a group gone before the request
        case store::SaveResult::KeyReused: return refuse(422);
        case store::SaveResult::Saved: break;
      }
      // The ranking as the save left it, else read after the commit: the ranking as it is now, its
      // first rows as the writer left them cached. The members in the order of a written JSON
      // object: highscoreWrapperList, inxmailStatus, nameUnique.
      std::string answer =
          outcome->ranking ? service::Rankings::text(*outcome->ranking, score->player.id)
                           : service::Rankings(c.store.rankings)
                                 .totalsText(score->player.quizId, score->groupId.value_or(0), score->player.id);
      answer.pop_back();  // the closing brace
      if (score->email) answer += ",\"inxmailStatus\":true";
      answer += ",\"nameUnique\":true}";
      return http::json(std::move(answer));
    });
  };
  c.store.writer->submit(std::move(job));
}

}  // namespace

// Saves one game's score. Refusals carry no JSON: 400 malformed (also a bad Idempotency-Key, points
// that no game reaches, or a name with invisible characters or without a letter or digit), 403 bad
// checksum or a group the player may not play in, 404 unknown uid or group (also one deleted while the
// save waited for the writer), 422 points or name out of bounds, or an Idempotency-Key the player
// used before for another submission (other value, checksum or group), 429 a game too soon after the
// player's last one or past the day's games. A repeat of a saved submission (same key and the same
// submission, or without a key the same value and checksum shortly after) is answered again and saves
// nothing. A key is the player's own: another player's same key is a key of its own. A save is
// answered once the writer's batch that holds it has committed.
void registerSubmissionRoutes(Router& r, Context& c) {
  r.addDeferred("POST", "/highscore", [&c](const Request& req, Later later) { submit(c, req, std::move(later)); });
}

}  // namespace quiz::http
