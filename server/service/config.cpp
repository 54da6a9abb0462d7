/*
 * Builds the service's configuration by laying sources over one another, where a later one wins.
 * loadConfig parses the embedded JSON, patches a file over it, has configOf turn the result into a
 * typed Config, and then applies the environment map it was given. The JSON step requires nearly
 * every key, so the embedded defaults must be complete, while the environment step touches only
 * variables that are set. quizOf and maxPoints later turn a configured seed into the store's quiz
 * with its points bound.
 */
#include "service/config.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "store/embedded.hpp"

// POSIX has the program declare this null-terminated array of "NAME=value" strings itself.
extern char** environ;

namespace quiz::service {
namespace {

using nlohmann::json;

QuizSeed seedOf(const json& j) {
  QuizSeed q;
  q.id = j.at("quizId").get<std::string>();
  q.number = j.at("number").get<int64_t>();
  // The one key read with a fallback: a quiz that leaves it out counts as a 15-question game. The
  // others throw when missing.
  q.questions = j.value("questions", 15);
  q.scoreSalt = j.at("scoreSalt").get<std::string>();
  q.uidSalt = j.at("uidSalt").get<std::string>();
  if (q.questions != 10 && q.questions != 15) throw std::runtime_error("quiz " + q.id + ": questions must be 10 or 15");
  if (q.scoreSalt.empty() || q.uidSalt.empty()) throw std::runtime_error("quiz " + q.id + ": salts must not be empty");
  return q;
}

// Each limit: its configuration key, the environment variable that overrides it, and where it goes.
template <typename T>
struct LimitKey {
  // The member pointer's type fixes the type of the limit, which is why there is one table per
  // type. A row here serves both the JSON and the environment; its key must also be in the
  // embedded defaults, or loading fails when no file supplies it.
  const char* key;
  const char* env;
  T Limits::*field;
};

const LimitKey<unsigned> kUnsignedLimits[] = {
    {"uidPerMinute", "QUIZ_UID_PER_MINUTE", &Limits::uidPerMinute},
    {"trackPerMinute", "QUIZ_TRACK_PER_MINUTE", &Limits::trackPerMinute},
    {"wrongJoinsPerHourPerAddress", "QUIZ_WRONG_JOINS_PER_HOUR_PER_ADDRESS", &Limits::wrongJoinsPerHourPerAddress},
    {"wrongJoinsPerHourPerUid", "QUIZ_WRONG_JOINS_PER_HOUR_PER_UID", &Limits::wrongJoinsPerHourPerUid},
    {"groupsPerHourPerUid", "QUIZ_GROUPS_PER_HOUR_PER_UID", &Limits::groupsPerHourPerUid},
    {"groupsPerHourPerAddress", "QUIZ_GROUPS_PER_HOUR_PER_ADDRESS", &Limits::groupsPerHourPerAddress},
    {"groupsOwnedPerUid", "QUIZ_GROUPS_OWNED_PER_UID", &Limits::groupsOwnedPerUid},
    {"idempotencyKeyDays", "QUIZ_IDEMPOTENCY_KEY_DAYS", &Limits::idempotencyKeyDays},
    {"repeatWindowMinutes", "QUIZ_REPEAT_WINDOW_MINUTES", &Limits::repeatWindowMinutes},
    {"secondsBetweenGames", "QUIZ_SECONDS_BETWEEN_GAMES", &Limits::secondsBetweenGames},
    {"gamesPerDay", "QUIZ_GAMES_PER_DAY", &Limits::gamesPerDay},
    {"pointsMultiple", "QUIZ_POINTS_MULTIPLE", &Limits::pointsMultiple},
    {"idlePlayerDays", "QUIZ_IDLE_PLAYER_DAYS", &Limits::idlePlayerDays},
};
const LimitKey<size_t> kSizeLimits[] = {
    {"trackFieldLimitBytes", "QUIZ_TRACK_FIELD_LIMIT_BYTES", &Limits::trackFieldLimitBytes},
    {"trackRecordLimitBytes", "QUIZ_TRACK_RECORD_LIMIT_BYTES", &Limits::trackRecordLimitBytes},
};

// Splits at commas, trims blanks and drops empty items. "a, ,b" gives "a" and "b": start moves
// from 0 to 2 to 4 and then to 6, past the size of 5, which ends the loop. An empty string gives
// an empty list.
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(',', start);
    if (end == std::string::npos) end = s.size();
    std::string item = s.substr(start, end - start);
    // For an item of blanks only, the search returns npos and this erases everything; on the next
    // line npos + 1 wraps to 0, which is harmless on the empty string.
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (!item.empty()) out.push_back(item);
    start = end + 1;
  }
  return out;
}

Limits limitsOf(const json& j) {
  Limits l;
  l.trustedProxies = j.at("trustedProxies").get<std::vector<std::string>>();
  // Member access binds tighter than .*, so this reads l.*(k.field).
  for (const auto& k : kUnsignedLimits) l.*k.field = j.at(k.key).get<unsigned>();
  for (const auto& k : kSizeLimits) l.*k.field = j.at(k.key).get<size_t>();
  l.trackBudgetBytesPerDay = j.at("trackBudgetBytesPerDay").get<int64_t>();
  // Checked before the environment is applied, so a 0 in the JSON is refused even if
  // QUIZ_POINTS_MULTIPLE would replace it.
  if (l.pointsMultiple == 0) throw std::runtime_error("pointsMultiple must be at least 1");
  return l;
}

void applyLimitEnvironment(Limits& l, const std::map<std::string, std::string>& env) {
  // A variable that is set but empty still counts as set: an empty QUIZ_TRUSTED_PROXIES clears the
  // list from the JSON.
  auto get = [&](const char* k) -> const std::string* { auto it = env.find(k); return it == env.end() ? nullptr : &it->second; };
  if (auto v = get("QUIZ_TRUSTED_PROXIES")) l.trustedProxies = splitList(*v);
  for (const auto& k : kUnsignedLimits)
    if (auto v = get(k.env)) l.*k.field = unsigned(std::stoul(*v));
  for (const auto& k : kSizeLimits)
    if (auto v = get(k.env)) l.*k.field = size_t(std::stoull(*v));
  if (auto v = get("QUIZ_TRACK_BUDGET_BYTES_PER_DAY")) l.trackBudgetBytesPerDay = std::stoll(*v);
  if (l.pointsMultiple == 0) throw std::runtime_error("QUIZ_POINTS_MULTIPLE must be at least 1");
}

Config configOf(const json& j) {
  Config c;
  c.listen = j.at("listen").get<std::string>();
  c.db = j.at("db").get<std::string>();
  c.threads = j.at("threads").get<unsigned>();
  c.poolSize = j.at("poolSize").get<unsigned>();
  c.bodyLimitBytes = j.at("bodyLimitBytes").get<size_t>();
  c.readTimeoutMs = j.at("readTimeoutMs").get<unsigned>();
  c.idleTimeoutMs = j.at("idleTimeoutMs").get<unsigned>();
  c.trailerLimitBytes = j.at("trailerLimitBytes").get<size_t>();
  c.chunkExtensionLimitBytes = j.at("chunkExtensionLimitBytes").get<size_t>();
  c.readBufferLimitBytes = j.at("readBufferLimitBytes").get<size_t>();
  c.maxConnections = j.at("maxConnections").get<size_t>();
  c.maxConnectionsPerAddress = j.at("maxConnectionsPerAddress").get<size_t>();
  c.shutdownGraceMs = j.at("shutdownGraceMs").get<unsigned>();
  c.writerBatchMax = j.at("writerBatchMax").get<size_t>();
  c.checkpointPages = j.at("checkpointPages").get<int>();
  c.journalSizeLimitBytes = j.at("journalSizeLimitBytes").get<int64_t>();
  c.accessLog = j.at("accessLog").get<bool>();
  c.jokerBonus = j.at("jokerBonus").get<int64_t>();
  for (const auto& q : j.at("quizzes")) c.quizzes.push_back(seedOf(q));
  c.limits = limitsOf(j);
  return c;
}

}  // namespace

Config loadConfig(const std::optional<std::string>& path, const std::map<std::string, std::string>& env) {
  json merged = json::parse(embedded::defaultConfig());
  auto file = path;
  // An explicit path takes precedence over the variable. Naming no file at all is fine, but a
  // named file that cannot be opened is an error.
  if (!file && env.count("QUIZ_SERVER_CONFIG")) file = env.at("QUIZ_SERVER_CONFIG");
  if (file) {
    std::ifstream in(*file);
    if (!in) throw std::runtime_error("cannot read configuration file " + *file);
    try {
      // A merge patch combines objects key by key but replaces arrays whole, so a file that lists
      // "quizzes" must list all of them. A null removes the key, and a required key then fails in
      // configOf.
      merged.merge_patch(json::parse(in));
    } catch (const json::exception& e) {
      throw std::runtime_error("configuration file " + *file + ": " + e.what());
    }
  }
  Config c;
  try {
    c = configOf(merged);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("configuration: ") + e.what());
  }
  auto get = [&](const char* k) -> const std::string* { auto it = env.find(k); return it == env.end() ? nullptr : &it->second; };
  if (auto v = get("QUIZ_LISTEN")) c.listen = *v;
  if (auto v = get("QUIZ_DB")) c.db = *v;
  if (auto v = get("QUIZ_THREADS")) c.threads = unsigned(std::stoul(*v));
  applyLimitEnvironment(c.limits, env);
  if (auto v = get("QUIZ_MAX_CONNECTIONS")) c.maxConnections = std::stoul(*v);
  if (auto v = get("QUIZ_MAX_CONNECTIONS_PER_ADDRESS")) c.maxConnectionsPerAddress = std::stoul(*v);
  if (auto v = get("QUIZ_SHUTDOWN_GRACE_MS")) c.shutdownGraceMs = unsigned(std::stoul(*v));
  if (auto v = get("QUIZ_WRITER_BATCH_MAX")) c.writerBatchMax = std::stoul(*v);
  if (auto v = get("QUIZ_CHECKPOINT_PAGES")) c.checkpointPages = std::stoi(*v);
  if (auto v = get("QUIZ_JOURNAL_SIZE_LIMIT_BYTES")) c.journalSizeLimitBytes = std::stoll(*v);
  // These two are checked after the environment, so a variable can still replace a bad value from
  // the file.
  if (c.writerBatchMax == 0) throw std::runtime_error("writerBatchMax must be at least 1");
  if (c.checkpointPages < 1) throw std::runtime_error("checkpointPages must be at least 1");
  for (auto& q : c.quizzes) {
    // One variable serves all quizzes: each gets the same salt.
    if (auto v = get("QUIZ_SCORE_SALT")) q.scoreSalt = *v;
    if (auto v = get("QUIZ_UID_SALT")) q.uidSalt = *v;
  }
  return c;
}

std::map<std::string, std::string> processEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv(*e);
    // Splits at the first '=', so a value may itself contain '='. Of a repeated name, emplace
    // keeps the first.
    auto eq = kv.find('=');
    if (eq != std::string::npos) env.emplace(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return env;
}

int64_t maxPoints(int questions, int64_t jokerBonus) {
  int64_t answers = 0;
  // Question q is worth 500 + 100 * q: 600 for the first, 2000 for the fifteenth. 15 questions sum
  // to 19500 and 10 to 10500, before the bonus for three jokers.
  for (int q = 1; q <= questions; ++q) answers += 500 + 100 * q;
  return answers + 3 * jokerBonus;
}

store::Quiz quizOf(const QuizSeed& seed, int64_t jokerBonus) {
  // Filled by position: the two salts are both strings, so swapping them would still compile.
  return {seed.id, seed.number, maxPoints(seed.questions, jokerBonus), seed.scoreSalt, seed.uidSalt};
}

}  // namespace quiz::service
