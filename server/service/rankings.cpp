#include "service/rankings.hpp"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <unordered_map>

namespace quiz::service {
namespace {

using nlohmann::json;

json rowJson(const store::RankRow& r, int64_t place, bool self) {
  return {{"index", place}, {"name", r.name}, {"playdate", formatPlaydate(r.playedAt)}, {"points", r.points},
          {"self", self}};
}

std::string text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Places for rows sorted best first: a row shares the place of the first row with its points.
template <typename Visit>
void placed(std::span<const store::RankRow> rows, Visit visit) {
  int64_t place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i].points != rows[i - 1].points) place = int64_t(i) + 1;
    visit(rows[i], place);
  }
}

json listOf(std::span<const store::RankRow> rows, std::optional<int64_t> caller) {
  json list = json::array();
  placed(rows, [&](const store::RankRow& r, int64_t place) {
    list.push_back(rowJson(r, place, caller && r.playerId == *caller));
  });
  return list;
}

json answer(json list) { return {{"highscoreWrapperList", std::move(list)}}; }

json answer(const store::Ranking& r, std::optional<int64_t> caller) {
  json list = listOf(r.top(), caller);
  if (r.caller) list.push_back(rowJson(*r.caller, r.caller->place, true));
  return answer(std::move(list));
}

// Every row written with "self" false, which is its last member: each row ends in `false}`.
constexpr std::string_view kNotSelf = "false}";

// A name as a JSON string, as text(json(name)) writes it: printable ASCII but for the quote and the
// backslash stands as it is; anything else is left to the JSON library.
void appendName(std::string& out, const std::string& name) {
  auto plain = [](char ch) { return ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\'; };
  if (!std::all_of(name.begin(), name.end(), plain)) {
    out += text(json(name));
    return;
  }
  out += '"';
  out += name;
  out += '"';
}

// A row as text(rowJson(r, place, self)) writes it, without building the JSON object.
void appendRow(std::string& out, const store::RankRow& r, int64_t place, bool self) {
  out += "{\"index\":";
  out += std::to_string(place);
  out += ",\"name\":";
  appendName(out, r.name);
  out += ",\"playdate\":\"";
  out += formatPlaydate(r.playedAt);
  out += "\",\"points\":";
  out += std::to_string(r.points);
  out += self ? ",\"self\":true}" : ",\"self\":false}";
}

// A row's bytes after its place, from the comma after the place to the closing brace, as
// appendRow(out, r, place, false) writes them ("index" is the first member, its value a number).
// Each version of a list is written anew, mostly with the rows of the version before: the bytes are
// kept per thread for the rows written last, by player and arrival, and written again only when
// the row's name, points or day or the time zone changed.
const std::string& rowTail(const store::RankRow& r, std::string_view zone) {
  struct Key {
    int64_t playerId, arrival;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<int64_t>()(k.playerId) ^ (std::hash<int64_t>()(k.arrival) * 0x9e3779b97f4a7c15ULL);
    }
  };
  struct Kept {
    std::string name;
    int64_t points = 0, playedAt = 0;
    std::string zone, tail;
  };
  constexpr size_t kKeptRows = 8192;
  thread_local std::unordered_map<Key, Kept, KeyHash> kept;
  auto it = kept.find({r.playerId, r.arrival});
  if (it != kept.end() && it->second.points == r.points && it->second.playedAt == r.playedAt &&
      it->second.name == r.name && it->second.zone == zone)
    return it->second.tail;
  if (it == kept.end()) {
    if (kept.size() >= kKeptRows) kept.clear();
    it = kept.emplace(Key{r.playerId, r.arrival}, Kept{}).first;
  }
  std::string whole;
  appendRow(whole, r, 0, false);
  it->second = {r.name, r.points, r.playedAt, std::string(zone), whole.substr(whole.find(','))};
  return it->second.tail;
}

store::RenderedRows render(const std::vector<store::RankRow>& rows, size_t shown) {
  const char* tz = std::getenv("TZ");
  std::string_view zone = tz ? tz : "";
  store::RenderedRows out;
  out.bytes.reserve(shown * 96);
  out.ends.reserve(shown);
  placed({rows.data(), shown}, [&](const store::RankRow& r, int64_t place) {
    if (!out.bytes.empty()) out.bytes += ',';
    out.bytes += "{\"index\":";
    out.bytes += std::to_string(place);
    out.bytes += rowTail(r, zone);
    out.ends.push_back(out.bytes.size());
  });
  return out;
}

// The same bytes as text(answer(r, caller)), the list's rows as they are cached: the caller's rows
// among them are marked by writing "true}" in place of their last bytes.
void writeAnswer(const store::Ranking& r, std::optional<int64_t> caller, AnswerSink& out) {
  const store::RenderedRows& shown = r.list->rendered(render);
  const std::string_view bytes = shown.bytes;
  out.append("{\"highscoreWrapperList\":[");
  // Every row of the caller is marked: a list of games may hold several of them.
  auto top = r.top();
  size_t from = 0;
  for (size_t i = 0; caller && i < top.size(); ++i) {
    if (top[i].playerId != *caller) continue;
    const size_t end = shown.ends[i];
    out.share(bytes.substr(from, end - kNotSelf.size() - from), r.list);
    out.append("true}");
    from = end;
  }
  if (from < bytes.size()) out.share(bytes.substr(from), r.list);
  std::string tail;
  if (r.caller) {
    if (!bytes.empty()) tail += ',';
    appendRow(tail, *r.caller, r.caller->place, true);
  }
  tail += "]}";
  out.append(tail);
}

// Collects the bytes in one string.
class StringSink final : public AnswerSink {
 public:
  explicit StringSink(size_t reserve) { text_.reserve(reserve); }
  void append(std::string_view bytes) override { text_ += bytes; }
  void share(std::string_view bytes, std::shared_ptr<const void>) override { text_ += bytes; }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string answerText(const store::Ranking& r, std::optional<int64_t> caller) {
  StringSink out(r.list->rendered(render).bytes.size() + 160);
  writeAnswer(r, caller, out);
  return out.take();
}

struct Day {
  int64_t from = 0, to = 0;  // seconds since 1970 of the day's first second and of the next day's
  std::string text;
  std::string zone;  // TZ when the day was looked up
};

std::tm localTime(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string formatPlaydate(int64_t millis) {
  int64_t seconds = millis / 1000 - (millis % 1000 < 0 ? 1 : 0);
  const char* tz = std::getenv("TZ");
  std::string_view zone = tz ? tz : "";
  thread_local Day day;
  if (seconds >= day.from && seconds < day.to && day.zone == zone) return day.text;
  std::tm tm = localTime(seconds);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
  // The day it belongs to, as its offset from UTC says; kept only when the offset holds all day.
  int64_t from = seconds - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec), to = from + 24 * 3600;
  std::tm first = localTime(from), last = localTime(to - 1);
  if (first.tm_gmtoff == tm.tm_gmtoff && last.tm_gmtoff == tm.tm_gmtoff && first.tm_mday == tm.tm_mday &&
      last.tm_mday == tm.tm_mday)
    day = {from, to, buf, std::string(zone)};
  return buf;
}

json Rankings::totals(const std::string& quizId, int64_t groupId, std::optional<int64_t> caller) {
  return answer(repo_.totals(quizId, groupId, kRankingRows, caller), caller);
}

json Rankings::games(const std::string& quizId, int64_t window, int64_t now, int64_t caller) {
  return answer(repo_.games(quizId, window, now, kRankingRows, caller), caller);
}

json Rankings::own(int64_t caller) {
  auto rows = repo_.ownGames(caller, kRankingRows);
  return answer(listOf(rows, caller));
}

std::string Rankings::totalsText(const std::string& quizId, int64_t groupId, std::optional<int64_t> caller) {
  return answerText(repo_.totals(quizId, groupId, kRankingRows, caller), caller);
}

std::string Rankings::text(const store::Ranking& ranking, std::optional<int64_t> caller) {
  return answerText(ranking, caller);
}

void Rankings::write(const store::Ranking& ranking, std::optional<int64_t> caller, AnswerSink& out) {
  writeAnswer(ranking, caller, out);
}

}  // namespace quiz::service
