#include "admin/command_line.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "admin/admin.hpp"
#include "http/app.hpp"
#include "http/route_helpers.hpp"
#include "http/server.hpp"
#include "service/config.hpp"
#include "service/seed.hpp"

namespace quiz {
namespace {

struct Options {
  bool admin = false;
  std::optional<std::string> config, listen, db, threads;
  std::vector<std::string> rest;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  if (!args.empty() && args[0] == "admin") {
    o.admin = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::optional<std::string>& slot) {
      if (i + 1 >= args.size()) return false;
      slot = args[++i];
      return true;
    };
    if (a == "--config" ? !value(o.config)
        : a == "--db"   ? !value(o.db)
        : !o.admin && a == "--listen"  ? !value(o.listen)
        : !o.admin && a == "--threads" ? !value(o.threads)
        : (o.rest.push_back(a), false))
      return std::nullopt;
  }
  if (!o.admin && !o.rest.empty()) return std::nullopt;
  return o;
}

// Cores this process may run on (taskset and cgroups shrink it), at least 1.
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Threads when the configuration leaves it to us: one per usable core over SQLite, whose queries run
// in the process; four per core over PostgreSQL, where a thread waits for each round trip and the
// other threads of its core serve on meanwhile.
unsigned threadsFor(const service::Config& cfg) {
  if (cfg.threads) return cfg.threads;
  bool pg = cfg.db.rfind("postgresql://", 0) == 0 || cfg.db.rfind("postgres://", 0) == 0;
  return usableCores() * (pg ? 4 : 1);
}

// Descriptors kept back from the connections for the store's files and sockets, the log and the
// listening socket: a fixed part, and two per pooled store connection (SQLite holds its database file
// and its WAL per connection, PostgreSQL one socket).
size_t reservedDescriptors(size_t poolConnections) { return 64 + 2 * poolConnections; }

// Raises the soft limit of open descriptors to the hard one, as far as the connection cap and the
// reserve need, so that a cap above the usual soft limit of 1024 takes effect. Each connection takes
// one descriptor. Returns the cap to serve with: when the limit cannot hold cap and reserve, the cap is
// lowered to what fits (keeping at most half the limit back), with a line on standard error, so that a
// connection past it is refused at once instead of waiting in the listen queue for a descriptor.
// A cap of 0 (no cap) stays: the limit is raised to the hard one and nothing is lowered.
size_t fitDescriptorLimit(size_t maxConnections, size_t reserved) {
  rlimit l{};
  if (getrlimit(RLIMIT_NOFILE, &l) != 0) return maxConnections;
  rlim_t wanted = maxConnections ? rlim_t(maxConnections + reserved) : l.rlim_max;
  if (l.rlim_max != RLIM_INFINITY && wanted > l.rlim_max) wanted = l.rlim_max;
  if (l.rlim_cur != RLIM_INFINITY && wanted > l.rlim_cur) {
    rlimit raised{wanted, l.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) l.rlim_cur = wanted;
  }
  if (!maxConnections || l.rlim_cur == RLIM_INFINITY || rlim_t(maxConnections + reserved) <= l.rlim_cur)
    return maxConnections;
  const size_t limit = l.rlim_cur;
  const size_t fitting = std::max<size_t>({limit > reserved ? limit - reserved : 0, limit / 2, 1});
  if (fitting >= maxConnections) return maxConnections;
  std::fprintf(stderr,
               "quiz-server: %zu open descriptors allowed, maxConnections lowered from %zu to %zu "
               "(%zu kept for the store, the log and the listening socket)\n",
               limit, maxConnections, fitting, limit - fitting);
  return fitting;
}

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

// SIGTERM and SIGINT are taken by sigwait below; main blocked them before any thread was started.
int serve(const service::Config& cfg, store::Store& store) {
  const sigset_t stop = stopSignals();
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  auto colon = cfg.listen.rfind(':');
  if (colon == std::string::npos) throw std::runtime_error("--listen wants HOST:PORT");
  unsigned threads = threadsFor(cfg);
  if (cfg.accessLog) std::setvbuf(stdout, nullptr, _IOLBF, 0);
  http::App app(store, http::systemNow, cfg.accessLog ? stdout : nullptr, cfg.limits);
  const size_t maxConnections =
      fitDescriptorLimit(cfg.maxConnections, reservedDescriptors(cfg.poolSize ? cfg.poolSize : threads));
  http::Server server(app.dispatcher(), cfg.listen.substr(0, colon),
                      static_cast<unsigned short>(std::stoul(cfg.listen.substr(colon + 1))),
                      {cfg.bodyLimitBytes, cfg.readTimeoutMs, cfg.idleTimeoutMs, maxConnections,
                       cfg.maxConnectionsPerAddress, cfg.shutdownGraceMs, cfg.trailerLimitBytes,
                       cfg.chunkExtensionLimitBytes, cfg.readBufferLimitBytes});
  server.start(threads);
  std::fprintf(stderr, "quiz-server: listening on %s:%u with %u threads\n", cfg.listen.substr(0, colon).c_str(),
               server.port(), threads);
  int signal = 0;
  sigwait(&stop, &signal);
  server.stop();
  std::fprintf(stderr, "quiz-server: stopped\n");
  return 0;
}

}  // namespace

void blockStopSignals() {
  const sigset_t stop = stopSignals();
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

int runCommandLine(int argc, char** argv) {
  auto o = parse(argc, argv);
  if (!o) {
    std::cerr << "usage: quiz-server [--listen HOST:PORT] [--db URL] [--config FILE] [--threads N]\n"
              << admin::kUsage;
    return 2;
  }
  if (o->admin) {
    const sigset_t stop = stopSignals();
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  }
  try {
    service::Config cfg = service::loadConfig(o->config, service::processEnvironment());
    if (o->listen) cfg.listen = *o->listen;
    if (o->db) cfg.db = *o->db;
    if (o->threads) cfg.threads = unsigned(std::stoul(*o->threads));
    unsigned threads = threadsFor(cfg);
    auto store = store::openStore(cfg.db, cfg.poolSize ? cfg.poolSize : threads,
                                  {cfg.writerBatchMax, cfg.checkpointPages, cfg.journalSizeLimitBytes});
    service::seedQuizzes(*store, cfg);
    if (o->admin) return admin::run(*store, o->rest, cfg.jokerBonus, std::cin, std::cout, std::cerr);
    return serve(cfg, *store);
  } catch (const std::exception& e) {
    std::cerr << "quiz-server: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace quiz
