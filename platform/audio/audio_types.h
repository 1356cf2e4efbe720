// The small value types shared by both sides of the audio graph: node handles, node kinds,
// waveforms and parameter addresses. Handles are plain numbers so they can travel through the
// command queue to the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {

// Frames rendered in one pass over the graph. Automation is exact to the frame; structural
// changes (new nodes, connections) take effect at the start of the next pass.
inline constexpr std::size_t kQuantum = 128;
// Most nodes alive at once, the output node included.
inline constexpr std::size_t kMaxNodes = 256;

enum class Wave : std::uint8_t { Sine, Sawtooth, Square, Triangle };

enum class NodeKind : std::uint8_t { Destination, Oscillator, Gain, Biquad, BufferSource };

enum class FilterType : std::uint8_t { LowPass, BandPass };

// A node as the game sees it: the pool slot plus a generation, so that a handle kept after its
// node was freed cannot reach the node that reuses the slot.
struct NodeId {
  std::uint16_t index = 0xFFFF;
  std::uint16_t generation = 0;

  bool valid() const { return index != 0xFFFF; }
  friend bool operator==(NodeId a, NodeId b) = default;
};

// Which automatable value of a node: oscillator frequency, gain, filter frequency or Q.
enum class ParamSlot : std::uint8_t { Frequency = 0, Gain = 0, Q = 1 };
inline constexpr std::size_t kParamsPerNode = 2;

struct ParamRef {
  NodeId node;
  ParamSlot slot = ParamSlot::Frequency;
};

// A shared, immutable sample buffer (mono) for buffer sources.
struct BufferId {
  std::uint32_t index = 0xFFFFFFFF;
  bool valid() const { return index != 0xFFFFFFFF; }
};

}  // namespace platform::audio
