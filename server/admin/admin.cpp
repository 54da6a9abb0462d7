/*
 * Dispatches one admin command to a handler that checks its arguments, calls the store and reports
 * on the streams it was handed. run joins the first two words into a key, looks up the handler and
 * passes it the remaining words, so in a handler a[0] is the first word after the command name.
 * Handlers return 0 on success and go through fail for a refusal, which gives 1. Salts are read
 * from the input stream and not from the arguments. Handlers convert numbers without checks of
 * their own, since run catches what the conversions throw.
 */
#include "admin/admin.hpp"

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "service/codec.hpp"
#include "service/config.hpp"
#include "service/group_rules.hpp"
#include "service/package.hpp"

namespace quiz::admin {
namespace {

using Args = std::vector<std::string>;

// What a handler works with. The streams are passed in rather than taken from std::cin and
// std::cout, so a command can run over any streams. It holds references, so it must not outlive
// the run call that made it.
struct Io {
  store::Store& store;
  int64_t jokerBonus;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

int64_t now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Reads one line and drops a trailing carriage return, so that a salt piped in with CRLF line ends
// equals the same salt with LF. At the end of input the result is empty, which the callers reject
// as a missing salt.
std::string secretLine(Io& io) {
  std::string line;
  std::getline(io.in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int fail(Io& io, const std::string& msg) {
  io.err << "admin: " << msg << "\n";
  return 1;
}

int quizAdd(Io& io, const Args& a) {
  if (a.size() < 2 || a.size() > 3) return fail(io, "usage: quiz add <quizId> <number> [10|15]");
  // The elements of a braced list are evaluated left to right, so the first input line becomes the
  // score salt and the second the uid salt; in a parenthesised call the order would be
  // unspecified. A number that does not parse throws before any salt is read. With a = {q1, 7} the
  // question count falls back to 15.
  service::QuizSeed seed{a[0], std::stoll(a[1]), a.size() == 3 ? std::stoi(a[2]) : 15, secretLine(io), secretLine(io)};
  if (seed.scoreSalt.empty() || seed.uidSalt.empty()) return fail(io, "give the score salt and the uid salt on stdin");
  if (seed.questions != 10 && seed.questions != 15) return fail(io, "questions must be 10 or 15");
  if (!io.store.quizzes.add(service::quizOf(seed, io.jokerBonus))) return fail(io, "quiz exists: " + a[0]);
  io.out << "added quiz " << a[0] << "\n";
  return 0;
}

int quizList(Io& io, const Args&) {
  for (const auto& q : io.store.quizzes.list())
    io.out << q.id << "\tnumber " << q.number << "\tmax points " << q.maxPoints << "\n";
  return 0;
}

int saltSet(Io& io, const Args& a) {
  // Only the words score and uid get past this check, since a[1] goes to the store as the name of
  // the salt to replace.
  if (a.size() != 2 || (a[1] != "score" && a[1] != "uid")) return fail(io, "usage: salt set <quizId> score|uid");
  std::string value = secretLine(io);
  if (value.empty()) return fail(io, "give the new salt on stdin");
  if (!io.store.quizzes.setSalt(a[0], a[1], value)) return fail(io, "unknown quiz: " + a[0]);
  io.out << "set the " << a[1] << " salt of " << a[0] << "\n";
  return 0;
}

int groupAdd(Io& io, const Args& a) {
  if (a.size() != 2) return fail(io, "usage: group add <quizId> <title>");
  if (!io.store.quizzes.find(a[0])) return fail(io, "unknown quiz: " + a[0]);
  if (service::checkTitle(a[1]) != service::TitleCheck::Ok) return fail(io, "a title has 1 to 40 characters");
  // An empty result is reported as a title clash, as the quiz and the length of the title have
  // been checked above.
  auto g = io.store.groups.createCompetition(a[0], a[1], service::foldCase(a[1]), now());
  if (!g) return fail(io, "title taken: " + a[1]);
  io.out << "added competition group " << g->id << " (not playable until released)\n";
  return 0;
}

// Serves both release and withdraw; the flag bound in the command table of run decides which.
int groupPlayable(Io& io, const Args& a, bool playable) {
  if (a.size() != 1) return fail(io, "usage: group release|withdraw <groupId>");
  if (!io.store.groups.setPlayable(std::stoll(a[0]), playable)) return fail(io, "unknown group: " + a[0]);
  io.out << (playable ? "released" : "withdrew") << " group " << a[0] << "\n";
  return 0;
}

int groupList(Io& io, const Args& a) {
  if (a.size() != 1) return fail(io, "usage: group list <quizId>");
  for (const auto& g : io.store.groups.list(a[0]))
    io.out << g.id << "\t" << (g.competition ? "competition" : "players") << "\t"
           << (g.playable ? "playable" : "not playable") << "\t" << g.code << "\t" << g.title << "\n";
  return 0;
}

int packagePublish(Io& io, const Args& a) {
  if (a.size() != 2) return fail(io, "usage: package publish <quizId> <file.zip>");
  if (!io.store.quizzes.find(a[0])) return fail(io, "unknown quiz: " + a[0]);
  std::ifstream f(a[1], std::ios::binary);
  if (!f) return fail(io, "cannot read " + a[1]);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. The whole archive is held in memory, as the version check and the store both take
  // it as one string.
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The result holds either an error message or the version; returning on the message first keeps
  // an archive without a usable version from reaching publish.
  auto version = service::packageVersion(bytes);
  if (auto msg = std::get_if<std::string>(&version)) return fail(io, *msg);
  io.store.packages.publish(a[0], std::get<int64_t>(version), bytes, now());
  io.out << "published version " << std::get<int64_t>(version) << " of " << a[0] << "\n";
  return 0;
}

int newsSet(Io& io, const Args& a) {
  if (a.size() < 2 || a.size() > 3) return fail(io, "usage: news set <quizId> <message> [<url>]");
  if (!io.store.quizzes.find(a[0])) return fail(io, "unknown quiz: " + a[0]);
  // An absent url is passed on as an empty string.
  io.store.news.set(a[0], {a[1], a.size() == 3 ? a[2] : ""});
  io.out << "set the news of " << a[0] << "\n";
  return 0;
}

int newsClear(Io& io, const Args& a) {
  if (a.size() != 1) return fail(io, "usage: news clear <quizId>");
  io.store.news.clear(a[0]);
  io.out << "cleared the news of " << a[0] << "\n";
  return 0;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file only. The command words listed here must be kept
// in step with the keys of the table in run.
const char* const kUsage =
    "quiz-server admin [--db URL] [--config FILE] COMMAND\n"
    "  quiz list\n"
    "  quiz add <quizId> <number> [10|15]      score salt, then uid salt, one a line on stdin\n"
    "  salt set <quizId> score|uid             the new salt on stdin\n"
    "  group add <quizId> <title>              a competition group, not playable yet\n"
    "  group release <groupId>                 make it playable\n"
    "  group withdraw <groupId>                make it unplayable again\n"
    "  group list <quizId>\n"
    "  package publish <quizId> <file.zip>     version = timestamp of assets/properties.props\n"
    "  news set <quizId> <message> [<url>]\n"
    "  news clear <quizId>\n";

int run(store::Store& store, const std::vector<std::string>& args, int64_t jokerBonus, std::istream& in,
        std::ostream& out, std::ostream& err) {
  using Command = std::function<int(Io&, const Args&)>;
  // Built once, at the first call, and shared by later ones. That works because the entries keep
  // no state and get the store and the streams through the Io of each call.
  static const std::map<std::string, Command> commands{
      {"quiz list", quizList},
      {"quiz add", quizAdd},
      {"salt set", saltSet},
      {"group add", groupAdd},
      {"group release", [](Io& io, const Args& a) { return groupPlayable(io, a, true); }},
      {"group withdraw", [](Io& io, const Args& a) { return groupPlayable(io, a, false); }},
      {"group list", groupList},
      {"package publish", packagePublish},
      {"news set", newsSet},
      {"news clear", newsClear},
  };
  Io io{store, jokerBonus, in, out, err};
  if (args.size() < 2) return fail(io, std::string("missing command\n") + kUsage);
  // For args {group, add, q1, Title} the key is "group add" and the handler receives {q1, Title}.
  auto it = commands.find(args[0] + " " + args[1]);
  if (it == commands.end()) return fail(io, std::string("unknown command\n") + kUsage);
  // Catches what std::stoll and std::stoi throw: invalid_argument for text such as abc,
  // out_of_range for a number too large for its type. Exceptions of other types pass through to
  // the caller.
  try {
    return it->second(io, Args(args.begin() + 2, args.end()));
  } catch (const std::invalid_argument&) {
    return fail(io, "a number was expected");
  } catch (const std::out_of_range&) {
    return fail(io, "a number was expected");
  }
}

}  // namespace quiz::admin
