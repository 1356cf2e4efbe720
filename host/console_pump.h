// Feeds the debug console: a reader thread takes standard input one line at a time and hands
// each line to the interface thread, which answers on standard output. Started only when debug
// mode is on; otherwise the program never reads its standard input.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "platform/app/task_queue.h"

namespace host {

using ConsoleInterpreter = std::function<std::string(const std::string& line)>;

// Starts the reader thread (detached: it blocks on input for the life of the process).
void startConsolePump(platform::TaskQueue& tasks, ConsoleInterpreter interpret, std::istream& in, std::ostream& out);

}  // namespace host
