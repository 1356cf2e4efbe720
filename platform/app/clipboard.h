// Writing text to the system clipboard. Sharing puts its message here; tests hand the code under
// test their own Clipboard to see what was written, or one that refuses.
#pragma once

#include <string>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // True when the system took the text; false when there is no clipboard or it refused.
  virtual bool setText(const std::string& text) = 0;
};

// The system clipboard through SDL. Needs SDL's video subsystem, which the window starts.
class SdlClipboard final : public Clipboard {
 public:
  bool setText(const std::string& text) override;
};

}  // namespace platform
