/*
 * Walks the numbered keys until it meets the same text or a free key, so repeated calls with one
 * text store it once.
 */
#include "platform/store/keep_aside.h"

namespace platform {

void keepAside(KeyValueStore& kv, const std::string& asideKey, const std::string& text) {
  std::string aside = asideKey;
  for (int n = 2;; ++n) {
    const std::optional<std::string> kept = kv.get(aside);
    if (!kept) break;
    if (*kept == text) return;  // this very text is kept already
    aside = asideKey + "." + std::to_string(n);
  }
  kv.set(aside, text);
}

}  // namespace platform
