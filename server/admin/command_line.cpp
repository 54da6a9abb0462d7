#include "admin/command_line.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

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

// Raises the soft limit of open descriptors to the hard one, as far as the connection cap needs, so
// that a cap above the usual soft limit of 1024 takes effect. Each connection takes one descriptor.
void raiseDescriptorLimit(size_t maxConnections) {
  rlimit l{};
  if (getrlimit(RLIMIT_NOFILE, &l) != 0) return;
  rlim_t wanted = maxConnections ? rlim_t(maxConnections) + 256 : l.rlim_max;  // 256 for files and the store
  if (l.rlim_max != RLIM_INFINITY && wanted > l.rlim_max) wanted = l.rlim_max;
  if (l.rlim_cur != RLIM_INFINITY && wanted > l.rlim_cur) {
    l.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &l);
  }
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
  raiseDescriptorLimit(cfg.maxConnections);
  http::Server server(app.dispatcher(), cfg.listen.substr(0, colon),
                      static_cast<unsigned short>(std::stoul(cfg.listen.substr(colon + 1))),
                      {cfg.bodyLimitBytes, cfg.readTimeoutMs, cfg.idleTimeoutMs, cfg.maxConnections,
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
