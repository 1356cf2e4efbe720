// What the game server keeps of one player in one game, and what a sync answers with: the gem
// balance, the looks obtained, the progress per season window and the daily-gift streak.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

// Object members keep the order they were written in.
using Json = nlohmann::ordered_json;

struct SeasonProgress {
  std::int64_t pts = 0;
  std::vector<int> free;  // claimed tier indices, in claim order
  std::vector<int> prem;
};

struct DailyState {
  std::string last;  // day key YYYY-MM-DD, empty before the first gift
  int step = 0;
  std::int64_t total = 0;
};

struct AccountProgress {
  std::int64_t gems = 0;
  std::vector<std::string> inv;
  std::vector<std::pair<std::string, SeasonProgress>> seasons;  // in first-seen order
  DailyState daily;
};

// The sync answer's JSON: {gems, inv, seasons, daily}.
Json toJson(const AccountProgress& progress);
// Reads what toJson wrote (the stored form); a field that does not read keeps its default.
AccountProgress progressFromJson(const Json& json);

}  // namespace server
