#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/rankings.hpp"

namespace quiz::http {
namespace {

constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

// The group of ?highscoreGroup=<id>: 0 without one, -1 when it is malformed or not of this quiz.
int64_t groupOf(Context& c, const Request& req, const std::string& quizId) {
  auto v = queryValue(req, "highscoreGroup");
  if (!v) return 0;
  auto id = wholeNumber(*v);
  if (!id) return -1;
  auto g = c.store.groups.byId(*id);
  return g && g->quizId == quizId ? g->id : -1;
}

Response totals(Context& c, const Request& req, const std::string& quizId, std::optional<int64_t> caller) {
  int64_t group = groupOf(c, req, quizId);
  if (group < 0) return refuse(404);
  return jsonAnswer(service::Rankings(c.store.rankings).totals(quizId, group, caller));
}

// Registers GET <base>/:uid answering the best single games since now - window (0: all time).
void addGames(Router& r, Context& c, const std::string& base, int64_t window) {
  r.add("GET", base + "/:uid", [&c, window](const Request& req) {
    auto p = c.store.players.byUid(req.params[0]);
    if (!p) return refuse(404);
    return jsonAnswer(service::Rankings(c.store.rankings).games(p->quizId, window, c.now(), p->id));
  });
}

}  // namespace

// Rankings. A uid that is not known answers 404; so does a group that is not of the uid's quiz.
void registerRankingRoutes(Router& r, Context& c) {
  r.add("GET", "/highscore/app/:quiz", [&c](const Request& req) {
    auto quiz = quizNamed(c, req.params[0]);
    if (!quiz) return refuse(404);
    return totals(c, req, quiz->id, std::nullopt);
  });
  r.add("GET", "/highscore/:uid", [&c](const Request& req) {
    auto p = c.store.players.byUid(req.params[0]);
    if (!p) return refuse(404);
    return totals(c, req, p->quizId, p->id);
  });
  addGames(r, c, "/bestgames", 0);
  addGames(r, c, "/bestgames7d", 7 * kDay);
  addGames(r, c, "/bestgames24h", kDay);
  r.add("GET", "/ownhighscore/:uid", [&c](const Request& req) {
    auto p = c.store.players.byUid(req.params[0]);
    if (!p) return refuse(404);
    return jsonAnswer(service::Rankings(c.store.rankings).own(p->id));
  });
}

}  // namespace quiz::http
