/*
 * Converts a command to UTF-16 and hands it to the shell, returning an empty string on success or
 * a readable reason on failure. On other platforms the same class name stands for a launcher that
 * refuses, so the factory at the end needs no platform switch.
 */
#include "host/updater/installer_launcher.h"

#ifdef _WIN32
#include <windows.h>  // first: the shell's header builds on its types

#include <shellapi.h>
#endif

namespace host {

namespace {

#ifdef _WIN32

// The first conversion call measures, the second fills. The explicit length keeps a terminator out
// of the count, and empty input returns early because the API rejects a length of zero.
std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string systemMessage(DWORD code) {
  char* text = nullptr;
  // The system allocates the text, hence LocalFree below; the pointer stays null when the code has
  // no message. Ignoring inserts matters because no arguments are supplied for placeholders.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = text ? text : "the installer could not be started (error " + std::to_string(code) + ")";
  if (text) LocalFree(text);
  // System messages usually end in a line break.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

class ShellInstallerLauncher final : public InstallerLauncher {
 public:
  std::string open(const InstallerCommand& command) override {
    // Both strings must outlive the shell call, since info only points into them.
    const std::wstring program = wide(command.program);
    const std::wstring parameters = wide(command.parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOASYNC lets the launch finish before the call returns, so the thread may end soon
    // afterwards. NO_UI suppresses the shell's error box; the reason goes back to the caller
    // instead.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return {};
    return systemMessage(GetLastError());
  }
};

#else

class ShellInstallerLauncher final : public InstallerLauncher {
 public:
  std::string open(const InstallerCommand&) override { return "Installing updates is only supported on Windows"; }
};

#endif

}  // namespace

std::unique_ptr<InstallerLauncher> makeSystemInstallerLauncher() { return std::make_unique<ShellInstallerLauncher>(); }

}  // namespace host
