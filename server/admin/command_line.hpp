#pragma once
// The quiz-server command line:
//   quiz-server [--listen HOST:PORT] [--db URL] [--config FILE] [--threads N]   serve
//   quiz-server admin [--db URL] [--config FILE] COMMAND ...                     administer
// Returns the process exit code.
namespace quiz {

int runCommandLine(int argc, char** argv);

}  // namespace quiz
