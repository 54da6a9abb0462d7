#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "http/app.hpp"
#include "http/connection_limiter.hpp"
#include "http/session.hpp"
#include "service/config.hpp"
#include "service/seed.hpp"
#include "store/store.hpp"

// Any bytes as what one client sends on one connection, to a real session with the server's default
// limits and every route behind it, over a SQLite store in a file: no crash, no answer of 500 or
// 503, and what comes back is a series of whole HTTP answers. Each input starts from the same
// database, a copy of one made once, at the same time of the clock; its answers come back before the
// next input begins. With QUIZ_FUZZ_ANSWERS set, the answers are written to stderr.
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
namespace fs = std::filesystem;
using namespace quiz;

// The quiz of the server tests beside the configured one, so that the requests recorded from those
// tests (the starting inputs) carry ids and checksums that hold here.
constexpr const char *kTestQuiz = "testquiz";
constexpr const char *kTestScoreSalt = "Test0Score1";
constexpr const char *kTestUidSalt = "Prüf-Salz!für:uids?";
// Players and a group every input finds, for requests that name them (see fuzz_session.dict).
constexpr const char *kPlayer = "f0220000000000000000000000000001";
constexpr const char *kOtherPlayer = "f0220000000000000000000000000002";
constexpr const char *kGroupCode = "FUZZGR";
constexpr int64_t kNow = 1767225600000;  // 2026-01-01 00:00 UTC

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_session: %s\n", what);
        __builtin_trap();
    }
}

// A folder of this process in memory where there is one: the store's files are written at every
// input. Folders left by fuzzers that ended in a crash go first.
fs::path scratchFolder()
{
    fs::path base = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                 : fs::temp_directory_path();
    const std::string prefix = "quiz-fuzz-";
    for (const auto &entry : fs::directory_iterator(base)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        pid_t pid = std::atoi(name.c_str() + prefix.size());
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path());
    }
    fs::path folder = base / (prefix + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct World {
    fs::path folder = scratchFolder();
    fs::path pristine = folder / "pristine.db";
    fs::path db = folder / "session.db";
    service::Config config = service::loadConfig(std::nullopt, {});
    http::ServerLimits limits{config.bodyLimitBytes, config.readTimeoutMs,          config.idleTimeoutMs,
                              config.maxConnections, config.maxConnectionsPerAddress, config.shutdownGraceMs};

    World()
    {
        std::signal(SIGPIPE, SIG_IGN);
        config.quizzes.push_back({kTestQuiz, 7, 10, kTestScoreSalt, kTestUidSalt});
        auto store = store::openStore("sqlite:" + pristine.string(), 1);
        service::seedQuizzes(*store, config);
        store->players.create(kTestQuiz, kPlayer, kNow - 1000);
        store->players.create(kTestQuiz, kOtherPlayer, kNow - 1000);
        auto owner = store->players.byUid(kPlayer);
        store->groups.createOwned(kTestQuiz, "Fuzzgruppe", "fuzzgruppe", [] { return std::string(kGroupCode); },
                                  owner->id, /*maxOwned=*/0, kNow - 1000);
        // Closing the last connection folds the WAL into the file, so the file alone is the database.
    }
    ~World() { fs::remove_all(folder); }

    void freshDatabase()
    {
        for (const char *suffix : {"-wal", "-shm"})
            fs::remove(db.string() + suffix);
        fs::copy_file(pristine, db, fs::copy_options::overwrite_existing);
    }
};

World &world()
{
    static World w;
    return w;
}

// Every answer whole, one after another, and none a failure of the server.
void checkAnswers(const std::string &bytes)
{
    beast::flat_buffer buffer;
    buffer.commit(asio::buffer_copy(buffer.prepare(bytes.size()), asio::buffer(bytes)));
    while (buffer.size() > 0) {
        bhttp::response_parser<bhttp::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        beast::error_code ec;
        while (!ec && !parser.is_done())
            buffer.consume(parser.put(buffer.data(), ec));
        check(!ec, "an answer is cut off or broken");
        int status = parser.get().result_int();
        check(status != 500, "answered 500");
        check(status != 503, "answered 503");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    World &w = world();
    w.freshDatabase();
    std::string answers;
    {
        // The store's writer may hold the session a moment after its last answer, and the session
        // its io_context and its place at the limiter: the store, with the writer's thread, goes first.
        http::ConnectionLimiter limiter(w.limits.maxConnections, w.limits.maxConnectionsPerAddress);
        asio::io_context ioc(1);
        auto store = store::openStore("sqlite:" + w.db.string(), 1);
        http::App app(*store, [] { return kNow; }, nullptr, w.config.limits);

        int fds[2];
        check(socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0, "no socket pair");
        // The session takes its end as a TCP socket: it reads and writes it as any stream socket.
        http::Session::Socket server(asio::make_strand(ioc));
        server.assign(asio::ip::tcp::v4(), fds[0]);
        asio::local::stream_protocol::socket client(ioc);
        client.assign(asio::local::stream_protocol(), fds[1]);

        auto slot = limiter.admit(asio::ip::make_address("127.0.0.1"));
        auto session = std::make_shared<http::Session>(std::move(server), app.dispatcher(), w.limits, std::move(*slot));
        session->start();
        session.reset();

        // The client sends everything, says it has no more, and reads until the session closes.
        asio::async_write(client, asio::buffer(data, size), [&](beast::error_code ec, size_t) {
            if (!ec)
                client.shutdown(asio::socket_base::shutdown_send, ec);
        });
        auto sink = asio::dynamic_buffer(answers);
        asio::async_read(client, sink, [](beast::error_code, size_t) {});
        ioc.run();
    }
    if (std::getenv("QUIZ_FUZZ_ANSWERS"))
        std::fwrite(answers.data(), 1, answers.size(), stderr);
    checkAnswers(answers);
    return 0;
}
