// The host service that opens an outside address in the user's default handler.
//
// Only http://, https://, mailto: and tel: addresses are accepted; anything else is refused with
// an error and nothing opens. The call completes asynchronously: the caller continues at once and
// its callback runs later on the interface thread, with an empty error on success.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/app/task_queue.h"

namespace host {

bool isAllowedAddress(std::string_view url);

class AddressOpener {
 public:
  // `launch` hands a vetted address to the system; returns an error text or "" on success.
  using Launcher = std::function<std::string(const std::string& url)>;
  using Done = std::function<void(const std::string& error)>;

  AddressOpener(platform::TaskQueue& tasks, Launcher launch);
  // The system's default: the shell's open verb on Windows, SDL_OpenURL (xdg-open without a shell) on Linux.
  static Launcher systemLauncher();

  void open(const std::string& url, Done done);

 private:
  platform::TaskQueue& tasks_;
  Launcher launch_;
};

}  // namespace host
