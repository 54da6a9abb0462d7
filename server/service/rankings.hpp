#pragma once
// The ranking answers: {"highscoreWrapperList": [{index, name, playdate, points, self}, ...]}.
// The first 100 rows, then, when the caller has a row but not among them, the caller's row with
// its real place. Equal points share a place; playdate is "dd.MM.yyyy" in the server's time zone.
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "store/rankings.hpp"

namespace quiz::service {

constexpr int kRankingRows = 100;
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// The windows of the games lists (ms before now; 0: all time): all time, 7 days, 24 hours.
inline const std::vector<int64_t> kGameWindows = {0, 7 * kDayMs, kDayMs};

// Where an answer's bytes go: bytes to copy, and bytes of a cached list, which the list keeps alive
// and unchanged, to refer to.
class AnswerSink {
 public:
  virtual ~AnswerSink() = default;
  virtual void append(std::string_view bytes) = 0;
  virtual void share(std::string_view bytes, std::shared_ptr<const void> owner) = 0;
};

class Rankings {
 public:
  explicit Rankings(store::RankingRepo& repo) : repo_(repo) {}
  // Players by their summed scores; groupId 0 is the public ranking.
  nlohmann::json totals(const std::string& quizId, int64_t groupId, std::optional<int64_t> caller);
  // Single games played at or after now - window (window 0: all time).
  nlohmann::json games(const std::string& quizId, int64_t window, int64_t now, int64_t caller);
  // The caller's games, best first; every row is the caller's.
  nlohmann::json own(int64_t caller);

  // The answer of totals() as the bytes of its JSON, written from the first rows as the cache keeps
  // them written (once per list and version) and the caller's row.
  std::string totalsText(const std::string& quizId, int64_t groupId, std::optional<int64_t> caller);

  // The answer's bytes for a ranking already read.
  static std::string text(const store::Ranking& ranking, std::optional<int64_t> caller);
  // The same bytes, written to out: the cached bytes of the list's first rows are referred to, not
  // copied.
  static void write(const store::Ranking& ranking, std::optional<int64_t> caller, AnswerSink& out);

 private:
  store::RankingRepo& repo_;
};

// The day of the time in the server's time zone; the zone's offset is looked up once per day.
std::string formatPlaydate(int64_t millis);

}  // namespace quiz::service
