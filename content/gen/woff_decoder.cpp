/*
 * Rebuilds a plain font file from a WOFF one in two passes. The first checks every directory entry
 * against the input and adds up the output size; the second writes the table records and copies or
 * inflates each table into place. The output buffer is sized once, so both passes must round table
 * lengths in the same way. Any failed check gives nullopt, never a partial font.
 */
#include "content/gen/woff_decoder.h"

#include <algorithm>

#include <zlib.h>

namespace content {
namespace {

constexpr std::uint32_t kWoffSignature = 0x774F4646;  // "wOFF"
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kEntrySize = 20;

// Reads big-endian without a bounds check, so callers must first make sure that at + 3 is inside
// the data.
std::uint32_t be32(std::span<const std::uint8_t> d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}
std::uint16_t be16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}

struct Entry {
  std::uint32_t tag, offset, compLength, origLength, checksum;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> woffToSfnt(std::span<const std::uint8_t> woff) {
  if (woff.size() < kHeaderSize || be32(woff, 0) != kWoffSignature) return std::nullopt;
  const std::uint32_t flavor = be32(woff, 4);
  const std::uint16_t numTables = be16(woff, 12);
  if (numTables == 0 || kHeaderSize + std::size_t{numTables} * kEntrySize > woff.size()) return std::nullopt;

  std::vector<Entry> entries;
  std::size_t total = 12 + 16 * std::size_t{numTables};
  for (std::size_t i = 0; i < numTables; ++i) {
    const std::size_t at = kHeaderSize + i * kEntrySize;
    const Entry e{be32(woff, at), be32(woff, at + 4), be32(woff, at + 8), be32(woff, at + 12), be32(woff, at + 16)};
    // Widening the offset first keeps the sum from wrapping at 32 bits where size_t is 64 bits
    // wide.
    if (e.compLength > e.origLength || std::size_t{e.offset} + e.compLength > woff.size()) return std::nullopt;
    if (e.origLength > (64u << 20)) return std::nullopt;  // no real font table is this large
    entries.push_back(e);
    // Tables are padded to four bytes, so a length of 5 takes 8. The buffer's zero fill supplies
    // the padding.
    total += (std::size_t{e.origLength} + 3) & ~std::size_t{3};
  }

  std::vector<std::uint8_t> out(total, 0);
  put32(out, 0, flavor);
  put16(out, 4, numTables);
  std::uint16_t power = 1, log2 = 0;
  // Finds the largest power of two not above numTables for the search fields: 10 tables give power
  // 8 and log2 3, so the fields become 128, 3 and 32.
  while (power * 2 <= numTables) {
    power = static_cast<std::uint16_t>(power * 2);
    ++log2;
  }
  put16(out, 6, static_cast<std::uint16_t>(power * 16));
  put16(out, 8, log2);
  put16(out, 10, static_cast<std::uint16_t>(numTables * 16 - power * 16));

  std::size_t offset = 12 + 16 * std::size_t{numTables};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const std::size_t record = 12 + 16 * i;
    put32(out, record, e.tag);
    put32(out, record + 4, e.checksum);
    put32(out, record + 8, static_cast<std::uint32_t>(offset));
    put32(out, record + 12, e.origLength);
    const std::uint8_t* source = woff.data() + e.offset;
    // Equal lengths mean that the table is stored uncompressed.
    if (e.compLength == e.origLength) {
      std::copy(source, source + e.compLength, out.begin() + static_cast<std::ptrdiff_t>(offset));
    } else {
      uLongf length = e.origLength;
      if (uncompress(out.data() + offset, &length, source, e.compLength) != Z_OK || length != e.origLength) {
        return std::nullopt;
      }
    }
    offset += (std::size_t{e.origLength} + 3) & ~std::size_t{3};
  }
  return out;
}

}  // namespace content
