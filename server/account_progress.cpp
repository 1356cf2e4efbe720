// JSON form of AccountProgress, shared by the sync answer and the stored record.
#include "server/account_progress.h"

namespace server {

namespace {

// A member that is missing or of another type gives the fallback; so does a number stored as a
// float, such as 3.0.
std::int64_t intOr(const Json& object, const char* name, std::int64_t fallback) {
  auto it = object.find(name);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

// Elements that are not integers are skipped one by one and the rest keep their order: [0, "x", 2]
// reads as 0, 2. A missing member gives an empty list.
std::vector<int> indexList(const Json& object, const char* name) {
  std::vector<int> out;
  auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return out;
  for (const auto& v : *it) {
    if (v.is_number_integer()) out.push_back(v.get<int>());
  }
  return out;
}

}  // namespace

Json toJson(const AccountProgress& progress) {
  Json seasons = Json::object();
  for (const auto& [key, s] : progress.seasons) {
    // Set by key, so a season listed twice ends up as one member holding the later values.
    seasons[key] = {{"pts", s.pts}, {"free", s.free}, {"prem", s.prem}};
  }
  Json daily = {{"last", progress.daily.last}, {"step", progress.daily.step}, {"total", progress.daily.total}};
  return {{"gems", progress.gems}, {"inv", progress.inv}, {"seasons", std::move(seasons)}, {"daily", std::move(daily)}};
}

// Starts from the defaults and overwrites only what has the expected type, so one damaged field
// does not cost the others. Member names must match those in `toJson`.
AccountProgress progressFromJson(const Json& json) {
  AccountProgress p;
  if (!json.is_object()) return p;
  p.gems = intOr(json, "gems", 0);
  if (auto inv = json.find("inv"); inv != json.end() && inv->is_array()) {
    for (const auto& id : *inv) {
      if (id.is_string()) p.inv.push_back(id.get<std::string>());
    }
  }
  if (auto seasons = json.find("seasons"); seasons != json.end() && seasons->is_object()) {
    for (const auto& [key, s] : seasons->items()) {
      // A season that is not an object is dropped whole, whereas a bad field inside one only falls
      // back to 0 or an empty list.
      if (!s.is_object()) continue;
      p.seasons.emplace_back(key, SeasonProgress{intOr(s, "pts", 0), indexList(s, "free"), indexList(s, "prem")});
    }
  }
  if (auto daily = json.find("daily"); daily != json.end() && daily->is_object()) {
    auto last = daily->find("last");
    if (last != daily->end() && last->is_string()) p.daily.last = last->get<std::string>();
    p.daily.step = static_cast<int>(intOr(*daily, "step", 0));
    p.daily.total = intOr(*daily, "total", 0);
  }
  return p;
}

}  // namespace server
