// The debug console's `meta ...` commands: the panel's state read and set from the console, as
// tests and probes read the race's. Lines that do not start with "meta" are not ours.
#pragma once

#include <optional>
#include <string>

namespace meta {

class MetaPanel;

class PanelConsole {
 public:
  explicit PanelConsole(MetaPanel& panel) : panel_(panel) {}

  // The answer line, or nullopt when the line is not a `meta` command.
  std::optional<std::string> execute(const std::string& line);

 private:
  MetaPanel& panel_;
};

}  // namespace meta
