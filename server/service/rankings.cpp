#include "service/rankings.hpp"

#include <ctime>

namespace quiz::service {
namespace {

using nlohmann::json;

json rowJson(const store::RankRow& r, int64_t place, bool self) {
  return {{"index", place}, {"name", r.name}, {"playdate", formatPlaydate(r.playedAt)}, {"points", r.points},
          {"self", self}};
}

// Places for rows sorted best first: a row shares the place of the first row with its points.
json listOf(const std::vector<store::RankRow>& rows, std::optional<int64_t> caller, bool* callerSeen) {
  json list = json::array();
  int64_t place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i].points != rows[i - 1].points) place = int64_t(i) + 1;
    bool self = caller && rows[i].playerId == *caller;
    if (self) *callerSeen = true;
    list.push_back(rowJson(rows[i], place, self));
  }
  return list;
}

json answer(json list) { return {{"highscoreWrapperList", std::move(list)}}; }

}  // namespace

std::string formatPlaydate(int64_t millis) {
  std::time_t t = std::time_t(millis / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
  return buf;
}

json Rankings::totals(const std::string& quizId, int64_t groupId, std::optional<int64_t> caller) {
  bool seen = false;
  json list = listOf(repo_.totals(quizId, groupId, kRankingRows), caller, &seen);
  if (caller && !seen)
    if (auto own = repo_.totalOf(quizId, groupId, *caller)) list.push_back(rowJson(*own, own->place, true));
  return answer(std::move(list));
}

json Rankings::games(const std::string& quizId, int64_t since, int64_t caller) {
  bool seen = false;
  json list = listOf(repo_.games(quizId, since, kRankingRows), caller, &seen);
  if (!seen)
    if (auto best = repo_.bestGameOf(quizId, caller, since)) list.push_back(rowJson(*best, best->place, true));
  return answer(std::move(list));
}

json Rankings::own(int64_t caller) {
  bool seen = false;
  return answer(listOf(repo_.ownGames(caller, kRankingRows), caller, &seen));
}

}  // namespace quiz::service
