// A message the player reads when there is no window to put it in: the system's own modal box
// (a message box on Windows, SDL's X11 box on Linux). It blocks until the player closes it.
#pragma once

#include <string>

namespace platform {

// Shows an error box with the given title and text. False when no box could be shown (no
// display, no desktop session), in which case nothing waits.
bool showErrorBox(const std::string& title, const std::string& text);

}  // namespace platform
