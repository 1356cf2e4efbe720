// The system clipboard: sharing and the player key write their text here, and a text field
// pastes from it. Tests hand the code under test their own Clipboard to see what was written, or
// one that refuses.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // True when the system took the text; false when there is no clipboard or it refused.
  virtual bool setText(const std::string& text) = 0;
  // The text on the clipboard; nullopt when there is none, or no clipboard.
  virtual std::optional<std::string> text() { return std::nullopt; }
};

// The system clipboard through SDL. Needs SDL's video subsystem, which the window starts.
class SdlClipboard final : public Clipboard {
 public:
  bool setText(const std::string& text) override;
  std::optional<std::string> text() override;
};

}  // namespace platform
