// The per-user data folder: the system's local application-data folder joined with the
// application identifier. Everything kept between runs (the key/value store) lives there.
//   Windows: %LOCALAPPDATA%\com.lumora.skidlark (the known folder FOLDERID_LocalAppData)
//   Linux:   $XDG_DATA_HOME/com.lumora.skidlark, or ~/.local/share/com.lumora.skidlark
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {

// `env` reads an environment variable (injected so tests can pin it). Returns nullopt when no
// base folder can be found at all.
std::optional<std::filesystem::path> dataFolder(const std::function<std::optional<std::string>(const char*)>& env);

std::optional<std::filesystem::path> dataFolder();

// The store file inside the data folder.
inline constexpr const char* kStoreFileName = "store.sqlite3";

}  // namespace host
