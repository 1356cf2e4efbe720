/*
 * Streams float samples into a 16-bit file. open writes a header with zero sizes to reserve its
 * place, write converts and appends frames while counting them, and close returns to the start to
 * write the header again with the real count. ok_ carries the outcome between them: after a
 * failure write does nothing and close leaves the header alone.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::audio {
namespace {

constexpr std::size_t kHeaderBytes = 44;

void put16(std::array<char, kHeaderBytes>& h, std::size_t at, std::uint32_t v) {
  // Low byte first on any machine, as RIFF needs: 0x1234 is stored as 34 12.
  h[at] = static_cast<char>(v & 0xFF);
  h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::array<char, kHeaderBytes>& h, std::size_t at, std::uint32_t v) {
  put16(h, at, v & 0xFFFF);
  put16(h, at + 2, v >> 16);
}

std::array<char, kHeaderBytes> header(int sampleRate, int channels, std::size_t frames) {
  std::array<char, kHeaderBytes> h{};
  const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
  const auto dataBytes = static_cast<std::uint32_t>(frames * blockAlign);
  std::copy_n("RIFF", 4, h.begin());
  // This size leaves out the first 8 bytes of the file: 100 stereo frames make 400 data bytes and
  // 436 here.
  put32(h, 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  put32(h, 16, 16);  // size of the format chunk
  put16(h, 20, 1);   // PCM
  put16(h, 22, static_cast<std::uint32_t>(channels));
  put32(h, 24, static_cast<std::uint32_t>(sampleRate));
  put32(h, 28, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  put16(h, 32, blockAlign);
  put16(h, 34, 16);  // bits per sample
  std::copy_n("data", 4, h.begin() + 36);
  put32(h, 40, dataBytes);
  return h;
}

}  // namespace

bool WavWriter::open(const std::string& path, int sampleRate, int channels) {
  // Must come first: finishing an earlier file needs its own rate, channels and frame count.
  close();
  channels_ = std::max(channels, 1);
  frames_ = 0;
  sampleRate_ = sampleRate;
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) return ok_ = false;
  const auto h = header(sampleRate, channels_, 0);
  file_.write(h.data(), h.size());
  return ok_ = static_cast<bool>(file_);
}

bool WavWriter::write(const float* samples, std::size_t frames) {
  if (!ok_) return false;
  const std::size_t count = frames * static_cast<std::size_t>(channels_);
  for (std::size_t i = 0; i < count; ++i) {
    const float s = std::clamp(samples[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends symmetric, so -1 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    const auto u = static_cast<std::uint16_t>(v);
    const char bytes[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    file_.write(bytes, 2);
  }
  frames_ += frames;
  ok_ = static_cast<bool>(file_);
  return ok_;
}

bool WavWriter::close() {
  // A repeated close returns the first result.
  if (!file_.is_open()) return ok_;
  if (ok_) {
    const auto h = header(sampleRate_, channels_, frames_);
    file_.seekp(0);
    file_.write(h.data(), h.size());
    ok_ = static_cast<bool>(file_);
  }
  file_.close();
  // Buffered bytes may reach the disk only in file_.close(), so errors are checked again.
  ok_ = ok_ && !file_.fail();
  return ok_;
}

}  // namespace platform::audio
