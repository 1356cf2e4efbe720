/*
 * Registers console commands that switch the window's fullscreen mode and drive a software
 * controller. A handler acts on the mode or the pad and answers with one text: a result, the usage
 * line or an error. The handlers hold references, so `mode` and `pad` must outlive every call made
 * through `table`.
 */
#include "host/runtime/window_commands.h"

#include <charconv>

#include "host/runtime/window_mode.h"
#include "platform/app/gamepad.h"

namespace host {

namespace {

using platform::ConsoleCall;

// A missing or unknown name is not refused but falls back to `other`.
platform::PadFamily familyNamed(const std::string& name) {
  if (name == "xbox") return platform::PadFamily::xbox;
  if (name == "playstation") return platform::PadFamily::playstation;
  if (name == "nintendo") return platform::PadFamily::nintendo;
  return platform::PadFamily::other;
}

std::string setControl(platform::VirtualPad& pad, const std::string& control, float value) {
  return pad.set(control, value) ? "ok" : platform::consoleError("unknown control or no pad attached");
}

}  // namespace

void addWindowCommands(WindowMode& mode, platform::VirtualPad& pad, platform::CommandTable& table) {
  table.add("fullscreen", "[toggle]", "whether the window is fullscreen; toggle switches as F11 does",
            [&mode](const ConsoleCall& c) {
              // Without an argument the state is only reported; a first word other than `toggle`
              // gets the usage line and changes nothing.
              if (!c.args.empty() && c.args[0] != "toggle") return c.usage();
              if (!c.args.empty()) mode.toggle();
              return std::string("fullscreen ") + (mode.fullscreen() ? "on" : "off");
            });
  table.add("pad attach", "[xbox|playstation|nintendo]", "plugs in a software controller of that maker's family",
            [&pad](const ConsoleCall& c) {
              const platform::PadFamily family = familyNamed(c.args.empty() ? "" : c.args[0]);
              return pad.attach(family) ? "pad attached" : platform::consoleError("no virtual pad");
            });
  table.add("pad detach", "", "unplugs the software controller", [&pad](const ConsoleCall&) {
    pad.detach();
    return std::string("pad detached");
  });
  // This is no tap: the control is left at 1, and `pad release` is what sets it back to 0.
  table.add("pad press", "<button>", "presses one of its buttons",
            [&pad](const ConsoleCall& c) { return c.args.empty() ? c.usage() : setControl(pad, c.args[0], 1.0f); });
  table.add("pad release", "<button>", "releases one of its buttons",
            [&pad](const ConsoleCall& c) { return c.args.empty() ? c.usage() : setControl(pad, c.args[0], 0.0f); });
  table.add("pad axis", "<leftx|lefty|lt|rt> <-1..1>", "moves its left stick or a trigger",
            [&pad](const ConsoleCall& c) {
              float value = 0.0f;
              if (c.args.size() < 2) return c.usage();
              const std::string& text = c.args[1];
              // The whole text must be a number: `0.5x` stops at the x and gets the usage line, as
              // does `+0.5`, because from_chars takes no leading plus.
              const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
              if (ec != std::errc() || end != text.data() + text.size()) return c.usage();
              return setControl(pad, c.args[0], value);
            });
}

}  // namespace host
