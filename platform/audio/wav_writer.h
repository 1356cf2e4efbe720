// Writes sound to a WAV file (16-bit PCM) as it is produced, so a long recording never has to
// sit in memory whole. The header's sizes are filled in by `close` (or the destructor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace platform::audio {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { close(); }

  // Creates or truncates the file; false when it cannot be written.
  bool open(const std::string& path, int sampleRate, int channels = 1);
  // Appends interleaved frames; samples are clamped to [-1, 1]. False after a write error.
  bool write(const float* samples, std::size_t frames);
  // Finishes the header; true when the whole file was written.
  bool close();

  std::size_t framesWritten() const { return frames_; }

 private:
  std::ofstream file_;
  int sampleRate_ = 48000;
  int channels_ = 1;
  std::size_t frames_ = 0;
  bool ok_ = false;
};

}  // namespace platform::audio
