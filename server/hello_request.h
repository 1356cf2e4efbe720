// The body of POST /api/hello, the daily usage ping: {"g": game id, "p": platform, "n": 0 or 1}.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

struct HelloRequest {
  std::string game;
  std::string platform;
  bool firstStart = false;
};

inline constexpr std::size_t kMaxHelloBytes = 1024;

// The ping, or nothing when the body is not one.
std::optional<HelloRequest> parseHelloRequest(std::string_view body);

}  // namespace server
