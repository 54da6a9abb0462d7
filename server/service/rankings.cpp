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
json listOf(const std::vector<store::RankRow>& rows, std::optional<int64_t> caller) {
  json list = json::array();
  int64_t place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i].points != rows[i - 1].points) place = int64_t(i) + 1;
    list.push_back(rowJson(rows[i], place, caller && rows[i].playerId == *caller));
  }
  return list;
}

json answer(json list) { return {{"highscoreWrapperList", std::move(list)}}; }

json answer(const store::Ranking& r, std::optional<int64_t> caller) {
  json list = listOf(r.top, caller);
  if (r.caller) list.push_back(rowJson(*r.caller, r.caller->place, true));
  return answer(std::move(list));
}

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
  return answer(repo_.totals(quizId, groupId, kRankingRows, caller), caller);
}

json Rankings::games(const std::string& quizId, int64_t window, int64_t now, int64_t caller) {
  return answer(repo_.games(quizId, window, now, kRankingRows, caller), caller);
}

json Rankings::own(int64_t caller) { return answer(listOf(repo_.ownGames(caller, kRankingRows), caller)); }

}  // namespace quiz::service
