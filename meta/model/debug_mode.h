// Debug mode: on when any key of the persistent store ends in ".debug".
#pragma once

#include "platform/store/kv_store.h"

namespace meta {

bool debugMode(platform::KeyValueStore& kv);  // false when the store cannot be read

}  // namespace meta
