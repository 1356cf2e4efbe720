// A careful reader of the ZIP archives an update may come in.
//
// Reads the central directory (also behind a spanned-archive mark or other leading bytes) and
// unpacks stored and deflated entries, checking every offset, size and CRC. Encrypted entries,
// multi-disk and ZIP64 archives are refused with a clear message. Entry names are not trusted:
// `isSafeEntryName` tells whether a name stays inside the folder it is unpacked into.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ZipEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localOffset = 0;

  bool directory() const { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }
};

class ZipArchive {
 public:
  // Reads the archive's directory; nullopt and `error` when it is not a readable ZIP archive.
  static std::optional<ZipArchive> open(std::span<const std::uint8_t> bytes, std::string& error);

  const std::vector<ZipEntry>& entries() const { return entries_; }
  // The entry's bytes, checked against its size and CRC; false and `error` on any fault.
  bool read(const ZipEntry& entry, std::string& out, std::string& error) const;

 private:
  ZipArchive(std::span<const std::uint8_t> bytes, std::uint64_t base) : bytes_(bytes), base_(base) {}

  std::span<const std::uint8_t> bytes_;
  std::uint64_t base_;  // where offset 0 of the archive lies in bytes_
  std::vector<ZipEntry> entries_;
};

// False for names that could leave the unpack folder or are not plain relative paths: absolute
// paths, drive letters, ".." parts, colons, control characters.
bool isSafeEntryName(std::string_view name);

}  // namespace host
