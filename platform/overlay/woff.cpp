/*
 * Recognises a WOFF container and rebuilds the plain font inside it. The directory is walked
 * twice: first to check and add up the padded table sizes, so that the output is allocated once,
 * then to write each record and copy or inflate its table. Both passes must round lengths alike,
 * because the second writes at positions the first made room for. The byte helpers do no bounds
 * checks, so sizes are tested before they are called. A failure in either pass returns nothing,
 * even when some tables are already unpacked.
 */
#include "platform/overlay/woff.h"

#include <zlib.h>

namespace overlay {

namespace {

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}

constexpr std::size_t kHeader = 44, kWoffEntry = 20, kSfntEntry = 16;

}  // namespace

bool isWoff(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 'w' && bytes[1] == 'O' && bytes[2] == 'F' && bytes[3] == 'F';
}

std::optional<std::vector<std::uint8_t>> unwrapWoff(std::span<const std::uint8_t> bytes) {
  if (!isWoff(bytes) || bytes.size() < kHeader) return std::nullopt;
  const std::uint16_t count = read16(bytes, 12);
  // Refusing an empty directory also guarantees that the power of two found below is never above
  // the count.
  if (count == 0 || bytes.size() < kHeader + count * kWoffEntry) return std::nullopt;

  // The plain font: offset table, table records, then each table padded to four bytes.
  std::size_t dataAt = 12 + count * kSfntEntry;
  std::size_t total = dataAt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t length = read32(bytes, kHeader + i * kWoffEntry + 12);
    // The cap also keeps the rounding below from wrapping in 32 bits, where a length near the
    // maximum would round to 0.
    if (length > (64u << 20)) return std::nullopt;
    // Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8. The vector's zero fill
    // supplies the padding bytes.
    total += (length + 3u) & ~3u;
  }
  std::vector<std::uint8_t> out(total, 0);
  put32(out, 0, read32(bytes, 4));  // flavour: TrueType or CFF
  put16(out, 4, count);
  std::uint16_t power = 1, log2 = 0;
  // Finds the largest power of two not above the count, for the header's binary search fields. Ten
  // tables give power 8 and log2 3, so the fields become 128, 3 and 160 - 128 = 32.
  while (power * 2 <= count) {
    power = static_cast<std::uint16_t>(power * 2);
    ++log2;
  }
  put16(out, 6, static_cast<std::uint16_t>(power * 16));
  put16(out, 8, log2);
  put16(out, 10, static_cast<std::uint16_t>(count * 16 - power * 16));

  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeader + i * kWoffEntry;
    const std::uint32_t tag = read32(bytes, entry), offset = read32(bytes, entry + 4);
    const std::uint32_t compressed = read32(bytes, entry + 8), length = read32(bytes, entry + 12);
    const std::uint32_t checksum = read32(bytes, entry + 16);
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (offset > bytes.size() || compressed > bytes.size() - offset || compressed > length) return std::nullopt;
    const std::size_t record = 12 + i * kSfntEntry;
    put32(out, record, tag);
    put32(out, record + 4, checksum);
    put32(out, record + 8, static_cast<std::uint32_t>(dataAt));
    put32(out, record + 12, length);
    // Equal lengths mean the table was stored as it is, so passing it to zlib would fail.
    if (compressed == length) {
      std::copy(bytes.begin() + offset, bytes.begin() + offset + length,
                out.begin() + static_cast<std::ptrdiff_t>(dataAt));
    } else {
      // Goes in as the room available and comes back as the bytes written, so a table that
      // inflates too far fails and a short one is caught by the comparison.
      uLongf produced = length;
      if (uncompress(out.data() + dataAt, &produced, bytes.data() + offset, compressed) != Z_OK || produced != length)
        return std::nullopt;
    }
    dataAt += (length + 3u) & ~3u;
  }
  return out;
}

}  // namespace overlay
