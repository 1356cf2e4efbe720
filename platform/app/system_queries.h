// Questions the program asks the system once at start-up. Each answer documents its source.
#pragma once

namespace platform {

// Starts the questions that take a moment to answer (on Linux, the settings tool below) so that
// asking them later finds the answer waiting. Optional, once, on the thread that asks them.
void startSystemQueries();

// Coarse primary pointer: a touch screen is present and no mouse is.
//   Windows: GetSystemMetrics(SM_MAXIMUMTOUCHES) > 0 and GetSystemMetrics(SM_MOUSEPRESENT) == 0.
//   Linux: SDL reports a touch device and /proc/bus/input/devices lists no device with a mouse
//   handler.
bool systemCoarsePointer();

// Reduced motion: the user switched animations off.
//   Windows: SystemParametersInfo(SPI_GETCLIENTAREAANIMATION) reports false.
//   Linux: the desktop's org.gnome.desktop.interface enable-animations setting is false, as
//   /usr/bin/gsettings reads it; without the tool or the schema, animations are on.
bool systemReducedMotion();

}  // namespace platform
