// The audio-thread side of the graph: a fixed pool of nodes, rendered by pulling from the output.
//
// Every node feeds at most one other node (its output); a node's inputs are summed. Sources
// (oscillators, buffer sources) play between their start and stop frames; gains multiply by
// their automated gain; biquads filter. Each pass first applies the game thread's commands, then
// renders kQuantum frames, then frees the nodes the game has let go of once they can no longer
// sound: a released source after it stopped, a released gain or filter with nothing feeding it.
// Freed slots go back to the game thread through a second queue. Nothing here allocates or
// locks after construction, so it can run inside a real-time audio callback.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/audio_command.h"
#include "platform/audio/audio_param.h"
#include "platform/audio/biquad.h"
#include "platform/audio/spsc_queue.h"
#include "platform/audio/wavetable_bank.h"

namespace platform::audio {

using CommandQueue = SpscQueue<AudioCommand, 4096>;
using FreedQueue = SpscQueue<std::uint16_t, kMaxNodes * 2>;

class AudioGraph {
 public:
  static constexpr std::uint16_t kNone = 0xFFFF;
  static constexpr std::uint16_t kDestination = 0;

  AudioGraph(double sampleRate, CommandQueue& commands, FreedQueue& freed);

  // Renders `frames` mono frames into out (values clamped to [-1, 1]). Audio thread only.
  void render(float* out, std::size_t frames);

  double sampleRate() const { return sampleRate_; }
  // Frames rendered so far; safe to read from any thread.
  std::int64_t framesRendered() const { return published_.load(std::memory_order_acquire); }

  // Inspection for offline renders (call only from the rendering thread): whether a slot holds a
  // node, and a parameter's value at the last rendered frame.
  bool live(std::uint16_t index) const { return index < kMaxNodes && nodes_[index].live; }
  NodeKind kind(std::uint16_t index) const { return nodes_[index].kind; }
  const AudioParam* param(std::uint16_t index, ParamSlot slot) const;
  std::size_t liveCount() const;

 private:
  struct Node {
    NodeKind kind = NodeKind::Gain;
    bool live = false;
    bool released = false;
    bool finished = false;
    std::uint16_t output = kNone;
    std::uint16_t firstInput = kNone;
    std::uint16_t nextSibling = kNone;
    Wave wave = Wave::Sine;
    double phase = 0.0;
    std::array<AudioParam, kParamsPerNode> params;
    Biquad biquad;
    const float* samples = nullptr;
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    bool loop = false;
    std::int64_t startFrame = -1;  // -1: not started
    std::int64_t stopFrame = INT64_MAX;
    std::array<float, kQuantum> out{};
    std::array<float, kQuantum> values0{};
    std::array<float, kQuantum> values1{};
  };

  void apply(const AudioCommand& command);
  void attach(std::uint16_t from, std::uint16_t to);
  void detach(std::uint16_t from);
  bool feeds(std::uint16_t from, std::uint16_t to) const;
  void renderQuantum(float* out, std::size_t frames);
  // Renders a node for the current pass; returns its output, or nullptr when it is silent.
  const float* renderNode(std::uint16_t index, std::size_t frames, int depth);
  bool mixInputs(Node& node, std::size_t frames, int depth);
  const float* renderOscillator(Node& node, std::size_t frames);
  const float* renderBufferSource(Node& node, std::size_t frames);
  // Where the source is silent before its start or after its stop in this pass: [begin, end).
  bool activeSpan(Node& node, std::size_t frames, std::size_t& begin, std::size_t& end);
  void collect();
  void free(std::uint16_t index);

  double sampleRate_;
  CommandQueue& commands_;
  FreedQueue& freed_;
  WavetableBank bank_;
  std::unique_ptr<std::array<Node, kMaxNodes>> pool_;
  std::array<Node, kMaxNodes>& nodes_;
  std::int64_t frame_ = 0;
  std::atomic<std::int64_t> published_{0};
  std::size_t releasedCount_ = 0;
};

}  // namespace platform::audio
