#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/rankings.hpp"

namespace quiz::http {
namespace {

constexpr int64_t kDay = service::kDayMs;

// An answer's body made of the ranking's bytes: the cached bytes of its first rows are sent as
// they are, not copied.
class BodySink final : public service::AnswerSink {
 public:
  explicit BodySink(Body& body) : body_(body) {}
  void append(std::string_view bytes) override { body_.append(bytes); }
  void share(std::string_view bytes, std::shared_ptr<const void> owner) override {
    body_.share(bytes, std::move(owner));
  }

 private:
  Body& body_;
};

Response answer(const store::Ranking& ranking, std::optional<int64_t> caller) {
  Response res;
  BodySink sink(res.body);
  service::Rankings::write(ranking, caller, sink);
  return res;
}

// The ranking of ?highscoreGroup=<id> for the caller: group 0 without one; 404 when the id is malformed
// or not a group of this quiz; 403 for a player's own group when the caller is not among its members
// (a caller without uid never is). Competition groups are public.
struct RankingGroup {
  int64_t group = 0;
  int refusal = 0;
};

RankingGroup groupOf(Context& c, const Request& req, const std::string& quizId, std::optional<int64_t> caller) {
  auto v = queryValue(req, "highscoreGroup");
  if (!v) return {};
  auto id = wholeNumber(*v);
  auto g = id ? c.store.groups.byId(*id) : std::nullopt;
  if (!g || g->quizId != quizId) return {0, 404};
  if (!g->competition && !(caller && c.store.groups.isMember(g->id, *caller))) return {0, 403};
  return {g->id, 0};
}

Response totals(Context& c, const Request& req, const std::string& quizId, std::optional<int64_t> caller) {
  RankingGroup choice = groupOf(c, req, quizId, caller);
  if (choice.refusal) return refuse(choice.refusal);
  return answer(c.store.rankings.totals(quizId, choice.group, service::kRankingRows, caller), caller);
}

// Registers GET <base>/:uid answering the best single games since now - window (0: all time).
void addGames(Router& r, Context& c, const std::string& base, int64_t window) {
  r.add("GET", base + "/:uid", [&c, window](const Request& req) {
    auto own = c.store.rankings.gamesOf(req.params[0], window, c.now(), service::kRankingRows);
    if (!own) return refuse(404);
    return answer(own->ranking, own->playerId);
  });
}

}  // namespace

// Rankings. A uid that is not known answers 404; so does a group that is not of the uid's quiz. A
// player's own group's ranking is answered only to its members (403 without a body otherwise).
void registerRankingRoutes(Router& r, Context& c) {
  r.add("GET", "/highscore/app/:quiz", [&c](const Request& req) {
    auto quiz = quizNamed(c, req.params[0]);
    if (!quiz) return refuse(404);
    return totals(c, req, quiz->id, std::nullopt);
  });
  r.add("GET", "/highscore/:uid", [&c](const Request& req) {
    // The public ranking, the one asked for most, is read with the player in one statement.
    if (!queryValue(req, "highscoreGroup")) {
      auto own = c.store.rankings.totalsOf(req.params[0], service::kRankingRows);
      if (!own) return refuse(404);
      return answer(own->ranking, own->playerId);
    }
    auto p = c.store.players.byUid(req.params[0]);
    if (!p) return refuse(404);
    return totals(c, req, p->quizId, p->id);
  });
  addGames(r, c, "/bestgames", 0);
  addGames(r, c, "/bestgames7d", 7 * kDay);
  addGames(r, c, "/bestgames24h", kDay);
  // The lists that the most requests ask for are counted at start, so their first requests need not count.
  for (const store::Quiz& q : c.store.quizzes.list()) c.store.rankings.countAhead(q.id, service::kGameWindows, c.now());
  r.add("GET", "/ownhighscore/:uid", [&c](const Request& req) {
    auto p = c.store.players.byUid(req.params[0]);
    if (!p) return refuse(404);
    return jsonAnswer(service::Rankings(c.store.rankings).own(p->id));
  });
}

}  // namespace quiz::http
