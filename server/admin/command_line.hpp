#pragma once
// The quiz-server command line:
//   quiz-server [--listen HOST:PORT] [--db URL] [--config FILE] [--threads N]   serve
//   quiz-server admin [--db URL] [--config FILE] COMMAND ...                     administer
// Returns the process exit code.
namespace quiz {

// Blocks SIGTERM and SIGINT in the calling thread, for the server's sigwait. Called first thing in main,
// before any thread exists: threads inherit the mask, and a stop signal that reached one with the signals
// unblocked would end the process by the default action instead of draining it. runCommandLine
// unblocks them again for an admin command, which stops at once on either signal.
void blockStopSignals();

int runCommandLine(int argc, char** argv);

}  // namespace quiz
