// The one game window, as the host creates it.
#pragma once

#include <string_view>

#include "host/app_identity.h"

namespace host {

struct WindowSettings {
  std::string_view label = "main";
  std::string_view title = kProductName;
  int width = 1100;  // inner size at creation, logical pixels
  int height = 800;
  int minWidth = 360;
  int minHeight = 520;
  bool resizable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool centred = true;
  // #131824, the splash colour, so the window never flashes another colour before the first frame.
  unsigned char background[3] = {0x13, 0x18, 0x24};
  // The window icon: the same mark as the executable's icon group, from the built-in content.
  std::string_view iconPath = "icon-192.png";
};

}  // namespace host
