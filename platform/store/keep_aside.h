// Keeping a stored value that could not be read before a save writes over it: the text goes
// under `asideKey`, or under `asideKey.2`, `.3`, ... when an earlier, different one is kept there
// already, so the player's data can still be recovered by hand and nothing kept is dropped.
#pragma once

#include <string>

#include "platform/store/kv_store.h"

namespace platform {

// Run it inside the transaction that then writes over the value. Throws StoreError.
void keepAside(KeyValueStore& kv, const std::string& asideKey, const std::string& text);

}  // namespace platform
