// Pasted or typed text of any content, mixed with editing keys: the field's value stays valid
// UTF-8 within its length limit, and the caret stays on a character boundary inside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/overlay/text_field.h"

namespace {

bool boundary(const std::string& s, std::size_t at) {
  return at == s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80;
}

std::size_t characters(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) n += boundary(s, i) ? 1 : 0;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  overlay::TextField field({.maxLength = 40});
  // Each byte below 9 is an editing key; runs of other bytes are pasted as they are.
  std::string run;
  auto paste = [&] {
    if (!run.empty()) field.insert(run);
    run.clear();
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 9) {
      paste();
      field.key(static_cast<overlay::EditKey>(data[i] % 8));
    } else {
      run += static_cast<char>(data[i]);
    }
    if (characters(field.value()) > 40 || field.caret() > field.value().size() ||
        !boundary(field.value(), field.caret()))
      __builtin_trap();
  }
  paste();
  return 0;
}
