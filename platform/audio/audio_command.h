// What the game thread asks of the audio thread: one fixed-size record per request, carried by
// the lock-free command queue and applied at the start of the next render pass.
#pragma once

#include <cstdint>

#include "platform/audio/audio_param.h"
#include "platform/audio/audio_types.h"

namespace platform::audio {

struct AudioCommand {
  enum class Op : std::uint8_t { Create, Connect, Disconnect, Start, Stop, Release, Schedule };

  Op op = Op::Create;
  std::uint16_t node = 0;
  std::uint16_t other = 0;  // Connect: the node fed
  NodeKind kind = NodeKind::Gain;
  Wave wave = Wave::Sine;
  FilterType filter = FilterType::LowPass;
  bool loop = false;
  std::uint8_t slot = 0;  // Schedule: which parameter
  float initial[kParamsPerNode] = {0.0f, 0.0f};
  ParamEvent event;                // Schedule
  double time = 0.0;               // Start, Stop: seconds
  const float* samples = nullptr;  // buffer sources: immutable once shared
  std::uint32_t length = 0;
};

}  // namespace platform::audio
