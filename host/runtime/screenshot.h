// Saves what the window shows (the back buffer just drawn) as a PNG; for the debug console.
#pragma once

#include <string>

namespace host {

bool saveFramebufferPng(const std::string& file, int width, int height);

}  // namespace host
