// quiz-server: the back end of the quiz app. Everything lives in quiz_server_lib.
#include "admin/command_line.hpp"

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread the program starts inherits the blocked stop signals.
  quiz::blockStopSignals();
  return quiz::runCommandLine(argc, argv);
}
