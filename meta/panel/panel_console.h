// The debug console's `meta ...` commands: the panel's state read and set from the console, as
// tests and probes read the race's.
#pragma once

#include "platform/console/command_table.h"

namespace meta {

class MetaPanel;

// Adds the panel's commands to `table`; they act on `panel`, which outlives the table's use.
void addPanelCommands(MetaPanel& panel, platform::CommandTable& table);

}  // namespace meta
