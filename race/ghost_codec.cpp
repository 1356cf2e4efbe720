/*
 * Packs a ghost into compact text and back. Encoding lays out a header, then seven numeric columns
 * and a column of flags, compresses the bytes with Brotli and writes them as base64. Decoding
 * undoes those steps in reverse and checks values as it goes, returning either a complete ghost or
 * a fault. The writer and the parser walk the same layout in the same order, so a change to one
 * needs the matching change in the other.
 */
#include "race/ghost_codec.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <sodium.h>

namespace race {

namespace {

constexpr std::string_view kMagic{"SKG\x01", 4};
constexpr std::size_t kMaxText = 16;  // kart ids and "#rrggbb"
// Fixed-point scales of the columns: ms, mm, 1e-4 rad, cm/s, 1e-3 rad, ms.
constexpr std::array<double, 7> kScale{1000.0, 1000.0, 1000.0, 10000.0, 100.0, 1000.0, 1000.0};
// Positions and heading change smoothly, so their columns hold the change of each step from the
// step before (second differences), which is mostly a byte; the others hold plain differences.
constexpr std::array<bool, 7> kSecondOrder{false, true, true, true, false, false, false};
constexpr double kReach = 100000.0;  // metres from the origin; circuits lie well inside
// Enough for the longest ghost kept: every column of every sample at its widest varint.
constexpr std::size_t kMaxBytes = 512 + kMaxGhostSamples * (7 * 10 + 1);

// Folds the sign into the lowest bit so that small values of either sign stay small: 0, -1, 1, -2
// become 0, 1, 2, 3. Without it a negative difference would fill the widest varint.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t u) { return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1); }

// Seven bits go into each byte, lowest first, with the top bit set while more follow. 300 becomes
// the two bytes 0xAC 0x02.
void putVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void putDouble(std::string& out, double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  // The bytes are written lowest first by shifting, so the result does not depend on the machine's
  // byte order, and the double comes back bit for bit.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

void putText(std::string& out, const std::string& s) {
  // Longer text is cut to kMaxText, which also keeps the length within its single byte.
  const std::size_t n = std::min(s.size(), kMaxText);
  out.push_back(static_cast<char>(n));
  out.append(s, 0, n);
}

// The column number also indexes kScale and kSecondOrder, and setField must use the same
// numbering. A change of order in one of the four changes what the stored columns mean.
float field(const GhostSample& s, std::size_t column) {
  switch (column) {
    case 0: return s.t;
    case 1: return s.x;
    case 2: return s.z;
    case 3: return s.heading;
    case 4: return s.speed;
    case 5: return s.slide;
    default: return s.hop;
  }
}

void setField(GhostSample& s, std::size_t column, float v) {
  switch (column) {
    case 0: s.t = v; break;
    case 1: s.x = v; break;
    case 2: s.z = v; break;
    case 3: s.heading = v; break;
    case 4: s.speed = v; break;
    case 5: s.slide = v; break;
    default: s.hop = v; break;
  }
}

// Bits 0 and 1 hold the drift direction (1 for positive, 2 for negative), bits 2 and 3 the charge,
// bit 4 the boost and bit 5 offroad. Direction -1 with charge 2 and boost gives 2 + 8 + 16 = 26.
// The charge is capped at 3 so it cannot spill into the boost bit.
std::uint8_t flagsOf(const GhostSample& s) {
  const auto dir = static_cast<std::uint8_t>(s.driftDir < 0 ? 2 : (s.driftDir > 0 ? 1 : 0));
  return static_cast<std::uint8_t>(dir | (std::min<std::uint8_t>(s.charge, 3) << 2) | (s.boost ? 16 : 0) |
                                   (s.offroad ? 32 : 0));
}

// Reads the bytes front to back; every read checks what is left.
class Reader {
 public:
  // Holds only a view, so the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool byte(std::uint8_t& out) {
    if (rest_.empty()) return false;
    out = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return true;
  }
  // Fails when the bytes run out, and also when ten bytes in a row all ask for another, since a
  // 64-bit value never needs more than ten.
  bool varint(std::uint64_t& out) {
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = 0;
      if (!byte(b)) return false;
      out |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool real(double& out) {
    if (rest_.size() < 8) return false;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(rest_[i])) << (8 * i);
    rest_.remove_prefix(8);
    out = std::bit_cast<double>(bits);
    return true;
  }
  bool text(std::string& out) {
    std::uint8_t n = 0;
    // The length is compared with what is left after the length byte itself, so a text that claims
    // too much is refused before it is copied.
    if (!byte(n) || rest_.size() < n) return false;
    out.assign(rest_.substr(0, n));
    rest_.remove_prefix(n);
    return true;
  }
  bool take(std::string_view prefix) {
    // substr stops at the end of the view, so a remainder shorter than the prefix simply compares
    // unequal.
    if (rest_.substr(0, prefix.size()) != prefix) return false;
    rest_.remove_prefix(prefix.size());
    return true;
  }
  std::size_t left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

bool kartIdForm(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

bool colourForm(const std::string& s) {
  // Empty is accepted because a ghost may have no paint or trail colour of its own.
  if (s.empty()) return true;
  if (s.size() != 7 || s[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    const char c = s[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Lets each failed check report and leave in one statement. A caller that does not want the reason
// passes null.
std::optional<Ghost> refuse(GhostFault* out, GhostFault why) {
  if (out) *out = why;
  return std::nullopt;
}

}  // namespace

const char* ghostFaultName(GhostFault fault) {
  switch (fault) {
    case GhostFault::none: return "none";
    case GhostFault::unreadable: return "unreadable";
    case GhostFault::truncated: return "truncated";
    case GhostFault::header: return "header";
    case GhostFault::outOfOrder: return "out of order";
    case GhostFault::timeMismatch: return "time mismatch";
    case GhostFault::value: return "value";
  }
  return "unknown";
}

std::string ghostBytes(const Ghost& g) {
  std::string out(kMagic);
  putText(out, g.kart);
  putText(out, g.paint);
  putText(out, g.trail);
  putDouble(out, g.time);
  const std::size_t laps = std::min(g.lapTimes.size(), kMaxGhostLaps);
  out.push_back(static_cast<char>(laps));
  for (std::size_t i = 0; i < laps; ++i) putDouble(out, g.lapTimes[i]);
  putVarint(out, g.samples.size());
  for (std::size_t c = 0; c < kScale.size(); ++c) {
    std::int64_t prev = 0, step = 0;
    for (const GhostSample& s : g.samples) {
      // Each value is rounded on its own before differences are taken, so rounding errors do not
      // build up along the run.
      const auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(field(s, c)) * kScale[c]));
      const std::int64_t delta = q - prev;
      // For x at 0, 1 and 2.1 metres, q is 0, 1000 and 2100 and the column stores 0, 1000 and 100.
      // Steady movement therefore stores values near zero, which take a single byte each.
      putVarint(out, zigzag(kSecondOrder[c] ? delta - step : delta));
      step = delta;
      prev = q;
    }
  }
  for (const GhostSample& s : g.samples) out.push_back(static_cast<char>(flagsOf(s)));
  return out;
}

std::optional<Ghost> parseGhostBytes(std::string_view bytes, GhostFault* fault) {
  if (fault) *fault = GhostFault::none;
  Reader in(bytes);
  Ghost g;
  // Tested apart from the magic so that input too short to hold it is reported as truncated, not
  // as a wrong header.
  if (in.left() < kMagic.size()) return refuse(fault, GhostFault::truncated);
  if (!in.take(kMagic)) return refuse(fault, GhostFault::header);
  std::uint8_t laps = 0;
  if (!in.text(g.kart) || !in.text(g.paint) || !in.text(g.trail) || !in.real(g.time) || !in.byte(laps))
    return refuse(fault, GhostFault::truncated);
  if (!kartIdForm(g.kart) || g.kart.size() > kMaxText || !colourForm(g.paint) || !colourForm(g.trail) || laps < 1 ||
      laps > kMaxGhostLaps)
    return refuse(fault, GhostFault::header);
  if (!std::isfinite(g.time) || g.time <= 0.0 || g.time > kMaxGhostTime) return refuse(fault, GhostFault::value);
  double lapSum = 0.0;
  for (std::uint8_t i = 0; i < laps; ++i) {
    double lap = 0.0;
    if (!in.real(lap)) return refuse(fault, GhostFault::truncated);
    if (!std::isfinite(lap) || lap <= 0.0 || lap > kMaxGhostTime) return refuse(fault, GhostFault::value);
    g.lapTimes.push_back(lap);
    lapSum += lap;
  }
  // The laps must add up to the run's time within a hundredth of a second, which leaves room for
  // rounding in the sum.
  if (std::fabs(lapSum - g.time) > 0.01) return refuse(fault, GhostFault::timeMismatch);

  std::uint64_t count = 0;
  if (!in.varint(count)) return refuse(fault, GhostFault::truncated);
  // At least a start and a finish are needed. The upper bound also keeps the multiplication below
  // from overflowing.
  if (count < 2 || count > kMaxGhostSamples) return refuse(fault, GhostFault::value);
  // Every sample takes at least one byte per column and its flags.
  if (in.left() < count * (kScale.size() + 1)) return refuse(fault, GhostFault::truncated);
  // Memory is taken only after the remaining bytes have been shown to be enough for this many
  // samples.
  g.samples.resize(static_cast<std::size_t>(count));

  for (std::size_t c = 0; c < kScale.size(); ++c) {
    std::int64_t q = 0, step = 0;
    for (std::size_t i = 0; i < g.samples.size(); ++i) {
      std::uint64_t raw = 0;
      if (!in.varint(raw)) return refuse(fault, GhostFault::truncated);
      const std::int64_t stored = unzigzag(raw);
      constexpr std::int64_t kLimit = std::int64_t{1} << 40;
      // Bounding the stored value here, and the rebuilt one by kReach below, keeps the running
      // sums far inside 64 bits, so hostile numbers cannot overflow them.
      if (stored > kLimit || stored < -kLimit) return refuse(fault, GhostFault::value);
      // Reverses the writer: a second-order column adds the stored value to the previous step, the
      // others take it as the step itself.
      const std::int64_t delta = kSecondOrder[c] ? step + stored : stored;
      step = delta;
      q += delta;
      // Time is column 0. It must begin at exactly 0 and grow by at least one millisecond per
      // sample, which Ghost::at relies on when it divides by the gap between two samples.
      if (c == 0 && (i == 0 ? q != 0 : delta <= 0)) return refuse(fault, GhostFault::outOfOrder);
      const double v = static_cast<double>(q) / kScale[c];
      if (std::fabs(v) > kReach) return refuse(fault, GhostFault::value);
      setField(g.samples[i], c, static_cast<float>(v));
    }
  }
  for (GhostSample& s : g.samples) {
    std::uint8_t f = 0;
    if (!in.byte(f)) return refuse(fault, GhostFault::truncated);
    // The two top bits are unused and direction 3 has no meaning, so a byte with either is
    // refused.
    if (f >= 64 || (f & 3) == 3) return refuse(fault, GhostFault::value);
    s.driftDir = static_cast<std::int8_t>((f & 3) == 2 ? -1 : (f & 3));
    s.charge = static_cast<std::uint8_t>((f >> 2) & 3);
    s.boost = (f & 16) != 0;
    s.offroad = (f & 32) != 0;
  }
  // Surplus bytes are refused as well as missing ones, under the same fault.
  if (in.left() != 0) return refuse(fault, GhostFault::truncated);

  // The last sample is the finish: its time is the run's, to the millisecond it was kept in.
  const double lastMs = std::round(static_cast<double>(g.samples.back().t) * 1000.0);
  // One millisecond of slack, since the sample's time and the run's time were rounded separately
  // and may land on neighbouring values.
  if (std::fabs(lastMs - std::round(g.time * 1000.0)) > 1.0) return refuse(fault, GhostFault::timeMismatch);
  g.samples.back().t = static_cast<float>(g.time);
  // Checked again because the line above may have moved the finish back. With samples at 60.000
  // and 60.001 and a run time of 60.000, the last two would coincide.
  if (g.samples.size() > 1 && g.samples[g.samples.size() - 2].t >= g.samples.back().t)
    return refuse(fault, GhostFault::outOfOrder);
  return g;
}

std::string encodeGhost(const Ghost& ghost) {
  const std::string raw = ghostBytes(ghost);
  std::string packed(BrotliEncoderMaxCompressedSize(raw.size()), '\0');
  // Goes in as the room available and comes back as the number of bytes written, to which the
  // buffer is then cut.
  std::size_t size = packed.size();
  if (!BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                             reinterpret_cast<std::uint8_t*>(packed.data())))
    return {};
  packed.resize(size);
  std::string text(sodium_base64_ENCODED_LEN(packed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(packed.data()), packed.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a closing zero byte, which is cut off here so that it does not
  // become part of the text.
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::optional<Ghost> decodeGhost(std::string_view text, GhostFault* fault) {
  if (fault) *fault = GhostFault::none;
  if (text.empty() || text.size() > kMaxGhostText) return refuse(fault, GhostFault::unreadable);
  // Four characters carry three bytes; the extra three cover a last group that is incomplete.
  std::string packed(text.size() / 4 * 3 + 3, '\0');
  std::size_t packedSize = 0;
  // No characters are set to be ignored and no end pointer is passed, so a space, a line break or
  // trailing text makes the whole decode fail.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(packed.data()), packed.size(), text.data(), text.size(),
                        nullptr, &packedSize, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return refuse(fault, GhostFault::unreadable);
  packed.resize(packedSize);

  // Inflated step by step, so a small text cannot claim an enormous ghost.
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return refuse(fault, GhostFault::unreadable);
  std::string raw;
  std::size_t availIn = packed.size();
  const auto* next = reinterpret_cast<const std::uint8_t*>(packed.data());
  // Set by hand so that the loop runs at least once. Input that stops early yields a request for
  // more input, which ends the loop and is refused below.
  BrotliDecoderResult rc = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  std::array<std::uint8_t, 16384> chunk{};
  while (rc == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t availOut = chunk.size();
    std::uint8_t* out = chunk.data();
    rc = BrotliDecoderDecompressStream(state, &availIn, &next, &availOut, &out, nullptr);
    raw.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - availOut);
    // Checked after each chunk, so the output can pass the limit by at most one chunk before
    // decoding stops.
    if (raw.size() > kMaxBytes) rc = BROTLI_DECODER_RESULT_ERROR;
  }
  BrotliDecoderDestroyInstance(state);
  // Bytes left after the end of the compressed stream are refused even when the stream itself was
  // complete.
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || availIn != 0) return refuse(fault, GhostFault::unreadable);
  return parseGhostBytes(raw, fault);
}

}  // namespace race
