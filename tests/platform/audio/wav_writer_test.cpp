/*
 * Writes a tiny stereo file to the temporary folder, then reads the raw bytes back to check the
 * header fields and the 16-bit samples. The writer is opened, written to in pieces and closed
 * before anything is read, so the sizes in the header must cover all the writes together.
 */
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::audio {
namespace {

// Little-endian: starts at the highest byte and shifts down to the lowest, so 80 BB 00 00 gives
// 0xBB80 = 48000.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

TEST(WavWriter, WritesAHeaderThatMatchesItsSamples) {
  const std::string path = testing::TempDir() + "wav_writer_test.wav";
  {
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, 48000, 2));
    const std::vector<float> a = {0.0f, 1.0f, -1.0f, 0.5f};
    const std::vector<float> b = {2.0f, -3.0f};  // clamped
    // The count is in frames, so 2 takes four floats from a.
    ASSERT_TRUE(wav.write(a.data(), 2));
    ASSERT_TRUE(wav.write(b.data(), 1));
    EXPECT_EQ(wav.framesWritten(), 3u);
    ASSERT_TRUE(wav.close());
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Three frames of two 2-byte samples make 12 bytes after the 44-byte header.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(le(bytes, 4, 4), 36u + 12u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le(bytes, 22, 2), 2u);       // channels
  EXPECT_EQ(le(bytes, 24, 4), 48000u);   // rate
  EXPECT_EQ(le(bytes, 28, 4), 192000u);  // bytes per second
  EXPECT_EQ(le(bytes, 34, 2), 16u);      // bits
  EXPECT_EQ(le(bytes, 40, 4), 12u);      // data bytes
  // Full scale is 32767 on both sides, and 0.5 gives 16383.5, rounded to 16384.
  const std::vector<std::int16_t> expected = {0, 32767, -32767, 16384, 32767, -32767};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(le(bytes, 44 + 2 * i, 2)), expected[i]) << i;
  }
}

TEST(WavWriter, AnUnwritablePathFailsCleanly) {
  WavWriter wav;
  EXPECT_FALSE(wav.open(testing::TempDir() + "no-such-folder/out.wav", 48000));
  const float s = 0.5f;
  // After a failed open, writing and closing report failure too.
  EXPECT_FALSE(wav.write(&s, 1));
  EXPECT_FALSE(wav.close());
}

}  // namespace
}  // namespace platform::audio
