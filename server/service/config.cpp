#include "service/config.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "store/embedded.hpp"

extern char** environ;

namespace quiz::service {
namespace {

using nlohmann::json;

QuizSeed seedOf(const json& j) {
  QuizSeed q;
  q.id = j.at("quizId").get<std::string>();
  q.number = j.at("number").get<int64_t>();
  q.questions = j.value("questions", 15);
  q.scoreSalt = j.at("scoreSalt").get<std::string>();
  q.uidSalt = j.at("uidSalt").get<std::string>();
  if (q.questions != 10 && q.questions != 15) throw std::runtime_error("quiz " + q.id + ": questions must be 10 or 15");
  if (q.scoreSalt.empty() || q.uidSalt.empty()) throw std::runtime_error("quiz " + q.id + ": salts must not be empty");
  return q;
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
  c.maxConnections = j.at("maxConnections").get<size_t>();
  c.maxConnectionsPerAddress = j.at("maxConnectionsPerAddress").get<size_t>();
  c.shutdownGraceMs = j.at("shutdownGraceMs").get<unsigned>();
  c.accessLog = j.at("accessLog").get<bool>();
  c.jokerBonus = j.at("jokerBonus").get<int64_t>();
  for (const auto& q : j.at("quizzes")) c.quizzes.push_back(seedOf(q));
  return c;
}

}  // namespace

Config loadConfig(const std::optional<std::string>& path, const std::map<std::string, std::string>& env) {
  json merged = json::parse(embedded::defaultConfig());
  auto file = path;
  if (!file && env.count("QUIZ_SERVER_CONFIG")) file = env.at("QUIZ_SERVER_CONFIG");
  if (file) {
    std::ifstream in(*file);
    if (!in) throw std::runtime_error("cannot read configuration file " + *file);
    try {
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
  if (auto v = get("QUIZ_MAX_CONNECTIONS")) c.maxConnections = std::stoul(*v);
  if (auto v = get("QUIZ_MAX_CONNECTIONS_PER_ADDRESS")) c.maxConnectionsPerAddress = std::stoul(*v);
  if (auto v = get("QUIZ_SHUTDOWN_GRACE_MS")) c.shutdownGraceMs = unsigned(std::stoul(*v));
  for (auto& q : c.quizzes) {
    if (auto v = get("QUIZ_SCORE_SALT")) q.scoreSalt = *v;
    if (auto v = get("QUIZ_UID_SALT")) q.uidSalt = *v;
  }
  return c;
}

std::map<std::string, std::string> processEnvironment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv(*e);
    auto eq = kv.find('=');
    if (eq != std::string::npos) env.emplace(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return env;
}

int64_t maxPoints(int questions, int64_t jokerBonus) {
  int64_t answers = 0;
  for (int q = 1; q <= questions; ++q) answers += 500 + 100 * q;
  return answers + 3 * jokerBonus;
}

store::Quiz quizOf(const QuizSeed& seed, int64_t jokerBonus) {
  return {seed.id, seed.number, maxPoints(seed.questions, jokerBonus), seed.scoreSalt, seed.uidSalt};
}

}  // namespace quiz::service
