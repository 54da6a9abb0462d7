/*
 * Sets up the per-minute and per-hour rate limiters from the configured limits, renders the
 * dropped-record counter and picks the caller that cleans up.
 */
#include "http/guards.hpp"

namespace quiz::http {

namespace {
constexpr int64_t kMinute = 60 * 1000;
}

Guards::Guards(const service::Limits& l)
    : limits(l),
      uids(l.uidPerMinute, kMinute),
      tracks(l.trackPerMinute, kMinute),
      wrongJoinsByAddress(l.wrongJoinsPerHourPerAddress, 60 * kMinute),
      wrongJoinsByUid(l.wrongJoinsPerHourPerUid, 60 * kMinute),
      groupsByAddress(l.groupsPerHourPerAddress, 60 * kMinute),
      groupsByUid(l.groupsPerHourPerUid, 60 * kMinute) {}

std::string Guards::prometheusText() const {
  return "# HELP quiz_track_dropped_total Tracking records acknowledged but dropped over the daily budget.\n"
         "# TYPE quiz_track_dropped_total counter\n"
         "quiz_track_dropped_total " +
         std::to_string(droppedTrackRecords.load()) + "\n";
}

bool Guards::cleanupDue(int64_t now) {
  int64_t next = nextCleanup_.load();
  // Of callers that loaded the same next, one wins the exchange and the rest get false. From the
  // initial 0, a call at 5000 wins and sets 3605000.
  return now >= next && nextCleanup_.compare_exchange_strong(next, now + kCleanupIntervalMs);
}

}  // namespace quiz::http
