// KeyValueStore in memory, for tests and for running without a usable data folder.
#pragma once

#include <map>

#include "platform/store/kv_store.h"

namespace platform {

class MemoryStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(const std::string& key) override {
    if (failing) throw StoreError("store unavailable");
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void set(const std::string& key, const std::string& value) override {
    if (failing || readOnly) throw StoreError("store unavailable");
    values[key] = value;
  }
  void remove(const std::string& key) override {
    if (failing || readOnly) throw StoreError("store unavailable");
    values.erase(key);
  }
  std::vector<std::string> keys() override {
    if (failing) throw StoreError("store unavailable");
    std::vector<std::string> out;
    for (const auto& [k, v] : values) out.push_back(k);
    return out;
  }

  std::map<std::string, std::string> values;
  bool failing = false;   // every operation throws, as an unreadable store does
  bool readOnly = false;  // reads work, writes throw
};

}  // namespace platform
