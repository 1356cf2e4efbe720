#include "host/console_pump.h"

#include <memory>
#include <thread>

namespace host {

void startConsolePump(platform::TaskQueue& tasks, ConsoleInterpreter interpret, std::istream& in, std::ostream& out) {
  auto shared = std::make_shared<ConsoleInterpreter>(std::move(interpret));
  std::thread([&tasks, shared, &in, &out] {
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      tasks.post([shared, &out, line] {
        std::string answer = (*shared)(line);
        // One answer line per command line, so a driver can read replies in step.
        for (char& c : answer)
          if (c == '\n') c = ' ';
        out << answer << '\n';
        out.flush();
      });
    }
  }).detach();
}

}  // namespace host
