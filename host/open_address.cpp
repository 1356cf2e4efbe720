#include "host/open_address.h"

#ifdef _WIN32
#include <windows.h>  // first: the shell's header builds on its types

#include <objbase.h>
#include <shellapi.h>
#else
#include <SDL.h>
#endif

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
#ifdef _WIN32
  // The shell's "open" verb on the address, as the system's own link handling does. The shell may
  // hand the address to a COM handler, so this thread joins a single-threaded apartment first.
  return [](const std::string& url) -> std::string {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.c_str(), -1, nullptr, 0);
    if (length <= 0) return "the address is not valid UTF-8";
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.c_str(), -1, wide.data(), length);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    if (result <= 32) return "the system could not open the address (error " + std::to_string(result) + ")";
    return {};
  };
#else
  return [](const std::string& url) -> std::string {
    if (SDL_OpenURL(url.c_str()) != 0) return SDL_GetError();
    return {};
  };
#endif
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
