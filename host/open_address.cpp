#include "host/open_address.h"

#include <SDL.h>

#include <thread>

namespace host {

bool isAllowedAddress(std::string_view url) {
  static constexpr std::string_view kPrefixes[] = {"http://", "https://", "mailto:", "tel:"};
  for (auto prefix : kPrefixes)
    if (url.size() > prefix.size() && url.substr(0, prefix.size()) == prefix) return true;
  return false;
}

AddressOpener::AddressOpener(platform::TaskQueue& tasks, Launcher launch) : tasks_(tasks), launch_(std::move(launch)) {}

AddressOpener::Launcher AddressOpener::systemLauncher() {
  return [](const std::string& url) -> std::string {
    if (SDL_OpenURL(url.c_str()) != 0) return SDL_GetError();
    return {};
  };
}

void AddressOpener::open(const std::string& url, Done done) {
  if (!isAllowedAddress(url)) {
    tasks_.post([done = std::move(done)] { done("address not allowed"); });
    return;
  }
  // Starting the system handler can block for a moment; keep it off the interface thread.
  std::thread([launch = launch_, &tasks = tasks_, url, done = std::move(done)]() mutable {
    std::string error = launch(url);
    tasks.post([done = std::move(done), error = std::move(error)] { done(error); });
  }).detach();
}

}  // namespace host
