/*
 * Takes the first base folder that can be found, from the system on Windows and from environment
 * variables elsewhere, and appends the application identifier; it only builds a path and creates
 * nothing on disk.
 */
#include "host/data_folder.h"

#include <cstdlib>

#include "host/app_identity.h"

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace host {

std::optional<std::filesystem::path> dataFolder(const std::function<std::optional<std::string>(const char*)>& env) {
  namespace fs = std::filesystem;
  const fs::path id{std::string(kAppIdentifier)};
#ifdef _WIN32
  PWSTR known = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) {
    fs::path base(known);
    // The path holds its own copy of the string by now, so the shell's buffer can go.
    CoTaskMemFree(known);
    return base / id;
  }
  // The buffer must be released after a failed call too; freeing null does nothing.
  CoTaskMemFree(known);
  if (auto v = env("LOCALAPPDATA"); v && !v->empty()) return fs::path(*v) / id;
  return std::nullopt;
#else
  // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto v = env("XDG_DATA_HOME"); v && !v->empty() && fs::path(*v).is_absolute()) return fs::path(*v) / id;
  if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home) / ".local" / "share" / id;
  return std::nullopt;
#endif
}

std::optional<std::filesystem::path> dataFolder() {
  return dataFolder([](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  });
}

}  // namespace host
