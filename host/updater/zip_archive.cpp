/*
 * Parses a ZIP archive held in memory, starting from its end. open() finds the end record, walks
 * the central directory in front of it and collects the entries; read() follows one entry to its
 * local header, unpacks it and compares the CRC. The archive keeps only a view of the bytes, so
 * the caller's buffer must outlive it. Neither function calls isSafeEntryName, so entries() gives
 * names just as the archive spells them.
 */
#include "host/updater/zip_archive.h"

#include <zlib.h>

#include <algorithm>

namespace host {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

// Little-endian, put together byte by byte so alignment does not matter. There is no bounds check
// here or in u32: callers make sure beforehand that the bytes exist.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Compares by subtraction because at + length could wrap round for huge values; b.size() - at
// cannot once at <= b.size() holds.
bool fits(std::span<const std::uint8_t> b, std::uint64_t at, std::uint64_t length) {
  return at <= b.size() && length <= b.size() - at;
}

// `out` must already have the entry's declared size, since it serves as the whole output buffer.
bool inflateRaw(std::span<const std::uint8_t> in, std::string& out, std::string& error) {
  z_stream z{};
  // Negative window bits select raw deflate, as ZIP entries carry no zlib header or trailer.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
    error = "the update archive could not be unpacked";
    return false;
  }
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  // Both tests are needed: data longer than declared never reaches Z_STREAM_END, and shorter data
  // leaves avail_out above 0.
  const bool complete = result == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  if (!complete) error = "the update archive holds a damaged entry";
  return complete;
}

}  // namespace

std::optional<ZipArchive> ZipArchive::open(std::span<const std::uint8_t> bytes, std::string& error) {
  // Set in advance so that the plain nullopt returns below carry it; specific cases overwrite it
  // and success clears it.
  error = "the update archive is not a readable ZIP archive";
  if (bytes.size() < kEndSize) return std::nullopt;
  // The end record sits within the last 64 KiB (its comment is at most 65535 bytes).
  std::size_t end = bytes.size() - kEndSize;
  const std::size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
  // The signature may occur by chance inside the comment, so the comment length must also reach
  // exactly to the end of the file. With 1000 bytes and no comment the first try matches: 978 + 22
  // + 0 = 1000.
  while (u32(bytes, end) != kEndSignature || end + kEndSize + u16(bytes, end + 20) != bytes.size()) {
    if (end == lowest) return std::nullopt;
    --end;
  }
  const std::uint16_t disk = u16(bytes, end + 4), centralDisk = u16(bytes, end + 6);
  const std::uint16_t count = u16(bytes, end + 10);
  const std::uint32_t centralSize = u32(bytes, end + 12), centralOffset = u32(bytes, end + 16);
  // All-ones values are the format's sign that the real ones stand in a ZIP64 record.
  if (count == 0xFFFF || centralSize == 0xFFFFFFFF || centralOffset == 0xFFFFFFFF) {
    error = "the update archive uses ZIP64, which is not supported";
    return std::nullopt;
  }
  if (disk != 0 || centralDisk != 0 || u16(bytes, end + 8) != count) {
    error = "the update archive spans several disks, which is not supported";
    return std::nullopt;
  }
  // Leading bytes (a spanned-archive mark, a stub) shift every offset by the same amount.
  if (centralSize > end || centralOffset > end - centralSize) return std::nullopt;
  // For example, a 100-byte directory recorded at offset 500 with the end record at 604 gives a
  // base of 4, which read() adds to each local offset.
  ZipArchive archive(bytes, end - centralSize - centralOffset);

  std::uint64_t at = end - centralSize;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!fits(bytes, at, kCentralSize) || at + kCentralSize > end || u32(bytes, at) != kCentralSignature)
      return std::nullopt;
    ZipEntry e;
    e.flags = u16(bytes, at + 8);
    e.method = u16(bytes, at + 10);
    e.crc = u32(bytes, at + 16);
    e.compressedSize = u32(bytes, at + 20);
    e.size = u32(bytes, at + 24);
    const std::size_t nameLength = u16(bytes, at + 28);
    const std::size_t extra = static_cast<std::size_t>(u16(bytes, at + 30)) + u16(bytes, at + 32);
    e.localOffset = u32(bytes, at + 42);
    // The variable part must also stop before the end record, not just inside the file.
    if (!fits(bytes, at + kCentralSize, nameLength + extra) || at + kCentralSize + nameLength + extra > end)
      return std::nullopt;
    e.name.assign(reinterpret_cast<const char*>(bytes.data() + at + kCentralSize), nameLength);
    archive.entries_.push_back(std::move(e));
    at += kCentralSize + nameLength + extra;
  }
  error.clear();
  return archive;
}

bool ZipArchive::read(const ZipEntry& entry, std::string& out, std::string& error) const {
  if (entry.flags & 1u) {
    error = "the update archive holds an encrypted entry";
    return false;
  }
  if (entry.method != 0 && entry.method != 8) {
    error = "the update archive uses an unsupported compression method";
    return false;
  }
  const std::uint64_t local = base_ + entry.localOffset;
  if (!fits(bytes_, local, kLocalSize) || u32(bytes_, local) != kLocalSignature) {
    error = "the update archive holds a damaged entry";
    return false;
  }
  // The name and extra lengths are taken from the local header, because its extra field may differ
  // in length from the central one.
  const std::uint64_t data = local + kLocalSize + u16(bytes_, local + 26) + u16(bytes_, local + 28);
  // A stored entry needs equal sizes: the copy below writes compressedSize bytes into a buffer of
  // `size` bytes.
  if (!fits(bytes_, data, entry.compressedSize) || (entry.method == 0 && entry.compressedSize != entry.size)) {
    error = "the update archive holds a damaged entry";
    return false;
  }
  const auto in = bytes_.subspan(data, entry.compressedSize);
  out.assign(entry.size, '\0');
  if (entry.method == 0) {
    std::copy(in.begin(), in.end(), out.begin());
  } else if (!inflateRaw(in, out, error)) {
    return false;
  }
  // Computed over the unpacked bytes and compared with the central directory's value. After a
  // mismatch `out` still holds those bytes, so use it only when the result is true.
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
  if (crc != entry.crc) {
    error = "the update archive holds a damaged entry";
    return false;
  }
  return true;
}

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == ':' || c == 0x7F) return false;
  std::size_t start = 0;
  // Splits at both kinds of slash and compares whole parts, so "a/../b" is refused while "a..b"
  // passes. The bound is <= because a trailing slash leaves an empty last part starting at
  // name.size().
  while (start <= name.size()) {
    const auto sep = name.find_first_of("/\\", start);
    const auto part = name.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    if (part == "..") return false;
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return true;
}

}  // namespace host
