/*
 * Sorts a package by comparing its first bytes with fixed marks, and gives the file extension that
 * goes with a kind. At most eight bytes are looked at, so a match says nothing about whether the
 * rest is well formed.
 */
#include "host/updater/package_kind.h"

#include <algorithm>
#include <array>

namespace host {

namespace {

// The length is tested before the comparison, so input shorter than the mark, empty input
// included, gives false and is not read past its end.
template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& mark) {
  return bytes.size() >= N && std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

std::optional<PackageKind> packageKind(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 4> kZipLocal{0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 4> kZipEmpty{0x50, 0x4B, 0x05, 0x06};
  static constexpr std::array<std::uint8_t, 4> kZipSpanned{0x50, 0x4B, 0x07, 0x08};
  static constexpr std::array<std::uint8_t, 8> kZipSpannedMark{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04};
  static constexpr std::array<std::uint8_t, 2> kProgram{0x4D, 0x5A};
  static constexpr std::array<std::uint8_t, 8> kInstaller{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // Marks of different kinds differ in their first byte, so the order of these tests does not
  // affect the result.
  if (startsWith(bytes, kZipLocal) || startsWith(bytes, kZipEmpty) || startsWith(bytes, kZipSpanned) ||
      startsWith(bytes, kZipSpannedMark))
    return PackageKind::Zip;
  if (startsWith(bytes, kProgram)) return PackageKind::Program;
  if (startsWith(bytes, kInstaller)) return PackageKind::WindowsInstaller;
  return std::nullopt;
}

std::string_view packageExtension(PackageKind kind) { return kind == PackageKind::WindowsInstaller ? ".msi" : ".exe"; }

}  // namespace host
