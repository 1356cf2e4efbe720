// What a verified update package is, told by its first bytes: a ZIP archive holding the
// installer, an installer program (MZ) or a Windows Installer package.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host {

enum class PackageKind { Zip, Program, WindowsInstaller };

inline constexpr std::string_view kInvalidPackageFormat = "invalid updater binary format";

// nullopt for anything else (the install then fails with kInvalidPackageFormat).
std::optional<PackageKind> packageKind(std::span<const std::uint8_t> bytes);

// The file extension a package of that kind is written with (".exe" or ".msi").
std::string_view packageExtension(PackageKind kind);

}  // namespace host
