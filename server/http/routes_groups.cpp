#include <cctype>

#include "http/route_helpers.hpp"
#include "http/routes.hpp"
#include "service/codec.hpp"
#include "service/group_rules.hpp"
#include "service/random.hpp"

namespace quiz::http {
namespace {

using nlohmann::json;

// Sent with status 200, so the app can read the code and message; refuse() would send an empty
// body.
Response groupError(const char* code, const char* message) {
  return jsonAnswer({{"error", code}, {"errorMessage", message}});
}

Response tooMany() {
  return groupError("HG-3", "Sie haben zu viele Gruppen erstellt. Bitte später nochmal versuchen.");
}

// Creations are limited per uid and per client address as they happen: a request that creates nothing
// (a title taken, the cap of groups owned reached) gives its allowance back. The cap is the store's,
// counted with the insert.
Response create(Context& c, const Request& req) {
  auto p = c.store.players.byUid(req.params[0]);
  if (!p) return refuse(404);
  auto title = queryValue(req, "title");
  if (!title) return refuse(400);
  switch (service::checkTitle(*title)) {
    case service::TitleCheck::BadText: return refuse(400);
    case service::TitleCheck::BadLength:
      return groupError("HG-2", "Der Gruppenname muss zwischen 1 und 40 Zeichen lang sein.");
    case service::TitleCheck::Ok: break;
  }
  int64_t now = c.now();
  auto& byUid = c.guards.groupsByUid;
  auto& byAddress = c.guards.groupsByAddress;
  if (!byUid.take(p->uid, now)) return tooMany();
  if (!byAddress.take(req.client, now)) {
    byUid.giveBack(p->uid, now);
    return tooMany();
  }
  auto created = c.store.groups.createOwned(p->quizId, *title, service::foldCase(*title), service::randomGroupCode,
                                            p->id, c.guards.limits.groupsOwnedPerUid, now);
  if (auto* g = std::get_if<store::Group>(&created)) return jsonAnswer({{"highscoreGroup", service::groupJson(*g, p->id)}});
  byUid.giveBack(p->uid, now);
  byAddress.giveBack(req.client, now);
  if (std::get<store::GroupRefusal>(created) == store::GroupRefusal::TooManyOwned) return tooMany();
  return groupError("HG-1", "Dieser Gruppenname ist bereits vergeben. Bitte wählen Sie einen anderen Namen.");
}

Response all(Context& c, const Request& req) {
  auto p = c.store.players.byUid(req.params[0]);
  if (!p) return refuse(404);
  json list = json::array();
  for (const auto& g : c.store.groups.forPlayer(p->quizId, p->id)) list.push_back(service::groupJson(g, p->id));
  return jsonAnswer(list);
}

// Failure is an empty body (with a 4xx status), as the app expects. Failed joins are limited per
// client address and per uid: past either limit every join is 429, so codes cannot be tried out.
Response join(Context& c, const Request& req) {
  int64_t now = c.now();
  auto& byAddress = c.guards.wrongJoinsByAddress;
  auto& byUid = c.guards.wrongJoinsByUid;
  if (!byAddress.allows(req.client, now)) return refuse(429);
  auto uid = queryValue(req, "uid");
  auto p = uid ? c.store.players.byUid(*uid) : std::nullopt;
  if (!p) {
    byAddress.spend(req.client, now);
    return refuse(404);
  }
  if (!byUid.allows(p->uid, now)) return refuse(429);
  std::string code = req.params[0];
  for (char& ch : code) ch = char(std::toupper(static_cast<unsigned char>(ch)));  // codes are capitals
  auto g = c.store.groups.byCode(code);
  // A group deleted since it was found is answered as one that is gone.
  if (!g || g->quizId != p->quizId || !c.store.groups.join(g->id, p->id)) {
    byAddress.spend(req.client, now);
    byUid.spend(p->uid, now);
    return refuse(404);
  }
  return jsonAnswer(service::groupJson(*g, p->id));
}

// The owner deletes the group; a member leaves it with that member's scores in it.
Response optOut(Context& c, const Request& req) {
  auto uid = queryValue(req, "uid");
  auto p = uid ? c.store.players.byUid(*uid) : std::nullopt;
  auto id = wholeNumber(req.params[0]);
  if (!p || !id) return refuse(404);
  auto g = c.store.groups.byId(*id);
  if (!g || g->quizId != p->quizId) return refuse(404);
  // Comes before the membership check, so an owner's request removes the group whether or not
  // isMember() would hold.
  if (g->ownerId == p->id) {
    c.store.groups.remove(g->id);
    return jsonAnswer({{"success", true}, {"deleted", true}});
  }
  // Only a non-competition group demands membership here; for a competition group leave() is
  // called without asking.
  if (!g->competition && !c.store.groups.isMember(g->id, p->id)) return refuse(404);
  c.store.groups.leave(g->id, p->id);
  return jsonAnswer({{"success", true}, {"deleted", false}});
}

}  // namespace

void registerGroupRoutes(Router& r, Context& c) {
  r.add("GET", "/group/create/:uid", [&c](const Request& req) { return create(c, req); });
  r.add("GET", "/group/all/:uid", [&c](const Request& req) { return all(c, req); });
  r.add("GET", "/group/join/:code", [&c](const Request& req) { return join(c, req); });
  r.add("GET", "/group/optout/:group", [&c](const Request& req) { return optOut(c, req); });
}

}  // namespace quiz::http
