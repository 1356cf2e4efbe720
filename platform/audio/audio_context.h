// The game thread's handle on an audio graph: it makes nodes, wires them, schedules parameter
// automation and starts and stops sources, in the manner of a small audio-graph API.
//
// Calls are staged and sent to the audio thread together by `commit`, whole or not at all (a
// batch is dropped when the command queue is full, which only happens while the output is
// stalled), so a half-built blip can never play. Node slots come from a fixed pool: creation
// fails (an invalid NodeId) when all are in use, and every call ignores invalid or stale handles.
// Nodes made for one sound are handed back with `release` and freed by the audio thread once
// they can no longer sound. `render` is the audio thread's entry point: the device callback calls
// it, and tests call it directly to render offline.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_graph.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/biquad.h"

namespace platform::audio {

class AudioContext {
 public:
  explicit AudioContext(double sampleRate = 48000.0);
  AudioContext(const AudioContext&) = delete;
  AudioContext& operator=(const AudioContext&) = delete;

  double sampleRate() const { return graph_.sampleRate(); }
  // Seconds rendered so far: the time at which a change made now takes effect.
  double currentTime() const;

  NodeId destination() const { return NodeId{AudioGraph::kDestination, 0}; }
  NodeId createOscillator(Wave wave, float frequency = 440.0f);
  NodeId createGain(float gain = 1.0f);
  NodeId createBiquad(FilterType type, float frequency = 350.0f, float q = Biquad::kDefaultQ);
  // A mono buffer at the context's rate, kept for the life of the context.
  BufferId createBuffer(std::vector<float> samples);
  NodeId createBufferSource(BufferId buffer, bool loop);

  void connect(NodeId from, NodeId to);
  void disconnect(NodeId from);
  void start(NodeId source, double when);
  void stop(NodeId source, double when);
  // The game is done with the node: it is freed once stopped (sources) or unfed (the others).
  void release(NodeId node);

  ParamRef frequency(NodeId node) const { return {node, ParamSlot::Frequency}; }
  ParamRef gain(NodeId node) const { return {node, ParamSlot::Gain}; }
  ParamRef q(NodeId node) const { return {node, ParamSlot::Q}; }
  void setValueAtTime(ParamRef param, float value, double time);
  void exponentialRampToValueAtTime(ParamRef param, float value, double time);
  void setTargetAtTime(ParamRef param, float target, double startTime, double timeConstant);

  // Sends everything staged since the last commit; false when it was dropped.
  bool commit();

  bool alive(NodeId node) const;
  // Nodes the game holds or the audio thread still plays (the output node not counted).
  std::size_t nodesInUse();

  // Audio thread: renders mono frames. Offline, the caller is the audio thread.
  void render(float* out, std::size_t frames);
  // The RMS level of what was rendered over about the last tenth of a second; any thread.
  double outputLevel() const { return std::sqrt(meanSquare_.load(std::memory_order_relaxed)); }
  // Offline inspection (from the rendering thread only).
  const AudioGraph& graph() const { return graph_; }

 private:
  struct Slot {
    std::uint16_t generation = 0;
    bool used = false;      // allocated and not yet freed by the audio thread
    bool released = false;  // the game has let go; further calls are ignored
    NodeKind kind = NodeKind::Gain;
  };

  NodeId allocate(NodeKind kind);
  // Makes a node of command.kind, its settings taken from the command.
  NodeId create(AudioCommand command);
  // Stages a command for one of the game's nodes; ignored for invalid, stale or released ones.
  void send(AudioCommand::Op op, NodeId node, double time = 0.0, std::uint16_t other = 0);
  void reclaim();
  bool usable(NodeId node) const;
  void stage(const AudioCommand& command);
  void scheduleParam(ParamRef param, const ParamEvent& event);

  std::unique_ptr<CommandQueue> commands_;
  std::unique_ptr<FreedQueue> freed_;
  AudioGraph graph_;
  std::array<Slot, kMaxNodes> slots_{};
  std::vector<std::uint16_t> freeList_;
  std::vector<std::uint16_t> createdInBatch_;
  std::vector<std::uint16_t> releasedInBatch_;
  bool overflowed_ = false;
  std::vector<std::unique_ptr<const std::vector<float>>> buffers_;
  std::atomic<double> meanSquare_{0.0};
};

}  // namespace platform::audio
