// quiz-server: the back end of the quiz app. Everything lives in quiz_server_lib.
#include "admin/command_line.hpp"

int main(int argc, char** argv) { return quiz::runCommandLine(argc, argv); }
