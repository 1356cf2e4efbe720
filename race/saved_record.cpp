/*
 * Reads stored JSON and best times without letting damaged data throw, and merges two sets of
 * times by keeping the lower one.
 */
#include "race/saved_record.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace race {

std::optional<nlohmann::json> jsonObject(const std::string& text) {
  // With `false` for exceptions, malformed text yields a discarded value instead of throwing.
  nlohmann::json obj = nlohmann::json::parse(text, nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) return std::nullopt;
  return obj;
}

std::map<std::string, double> readTimes(const nlohmann::json& obj, const char* key) {
  std::map<std::string, double> out;
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_object()) return out;
  for (const auto& [name, value] : it->items()) {
    if (!value.is_number()) continue;
    const double t = value.get<double>();
    // Exactly 24 hours is still accepted; zero is not.
    if (std::isfinite(t) && t > 0.0 && t <= kMaxSavedTime) out[name] = t;
  }
  return out;
}

void keepBetter(std::map<std::string, double>& into, const std::map<std::string, double>& mine) {
  for (const auto& [name, t] : mine) {
    auto it = into.find(name);
    // On equal times the entry already in `into` stays.
    if (it == into.end() || t < it->second) into[name] = t;
  }
}

}  // namespace race
