/*
 * Turns game-side calls into fixed-size commands for the audio thread and keeps the game's own
 * record of which node slots are taken. A creating call takes a slot, stages a command and returns
 * a handle; later calls check that handle against the slot table before staging more. Nothing
 * staged counts until commit, which either publishes the batch or rolls the slot table back. Freed
 * slots return through a second queue, drained when a node is allocated or the nodes are counted.
 * Rendering shares just the queues, the graph's frame count and the level meter with that
 * bookkeeping.
 */
#include "platform/audio/audio_context.h"

#include <cmath>
#include <utility>

namespace platform::audio {

// The graph keeps references to both queues, so they must be declared before it in the class:
// members are built in declaration order and destroyed in reverse.
AudioContext::AudioContext(double sampleRate)
    : commands_(std::make_unique<CommandQueue>()),
      freed_(std::make_unique<FreedQueue>()),
      graph_(sampleRate, *commands_, *freed_) {
  // The output's slot stays out of the free list and cannot be released, so its generation stays
  // 0, the one destination() hands out.
  slots_[AudioGraph::kDestination].used = true;
  slots_[AudioGraph::kDestination].kind = NodeKind::Destination;
  freeList_.reserve(kMaxNodes);
  // Pushed from the highest index down, so that the first allocation, taken from the back, gets
  // slot 1.
  for (std::uint16_t i = kMaxNodes - 1; i >= 1; --i) freeList_.push_back(i);
  createdInBatch_.reserve(kMaxNodes);
  releasedInBatch_.reserve(kMaxNodes);
}

double AudioContext::currentTime() const { return static_cast<double>(graph_.framesRendered()) / graph_.sampleRate(); }

void AudioContext::render(float* out, std::size_t frames) {
  graph_.render(out, frames);
  // An empty block would divide by zero in the mean below.
  if (frames == 0) return;
  double sum = 0.0;
  for (std::size_t i = 0; i < frames; ++i) sum += static_cast<double>(out[i]) * out[i];
  // An exponential average over a tenth of a second, whatever the block size.
  constexpr double kMeterSeconds = 0.1;
  // The share of the old average that survives this block: 480 frames at 48000 Hz give exp(-0.1),
  // about 0.905, so the block weighs about 0.095.
  const double keep = std::exp(-static_cast<double>(frames) / (kMeterSeconds * graph_.sampleRate()));
  const double blockMean = sum / static_cast<double>(frames);
  // A separate load and store are enough because the rendering thread is the sole writer.
  meanSquare_.store(keep * meanSquare_.load(std::memory_order_relaxed) + (1.0 - keep) * blockMean,
                    std::memory_order_relaxed);
}

void AudioContext::reclaim() {
  std::uint16_t index = 0;
  while (freed_->pop(index)) {
    Slot& slot = slots_[index];
    slot.used = false;
    slot.released = false;
    // Handles to the freed node stop matching here, before the slot can be handed out again.
    ++slot.generation;
    freeList_.push_back(index);
  }
}

std::size_t AudioContext::nodesInUse() {
  reclaim();
  // The output is left out: with 252 free slots, 256 - 1 - 252 gives 3 in use.
  return kMaxNodes - 1 - freeList_.size();
}

NodeId AudioContext::allocate(NodeKind kind) {
  reclaim();
  if (freeList_.empty()) return NodeId{};
  const std::uint16_t index = freeList_.back();
  freeList_.pop_back();
  Slot& slot = slots_[index];
  slot.used = true;
  slot.released = false;
  slot.kind = kind;
  createdInBatch_.push_back(index);
  return NodeId{index, slot.generation};
}

// Still true for a released node until its slot is reclaimed; usable() is the stricter test.
bool AudioContext::alive(NodeId node) const {
  return node.valid() && node.index < kMaxNodes && slots_[node.index].used &&
         slots_[node.index].generation == node.generation;
}

bool AudioContext::usable(NodeId node) const { return alive(node) && !slots_[node.index].released; }

void AudioContext::stage(const AudioCommand& command) {
  // After one failure the rest of the batch is skipped, since commit will discard it anyway.
  if (overflowed_ || !commands_->stage(command)) overflowed_ = true;
}

// A full queue does not show here: the handle is still returned, and goes stale if commit then
// drops the batch.
NodeId AudioContext::create(AudioCommand command) {
  for (float& v : command.initial) {
    if (!std::isfinite(v)) v = 0.0f;
  }
  const NodeId id = allocate(command.kind);
  if (!id.valid()) return id;
  command.op = AudioCommand::Op::Create;
  command.node = id.index;
  stage(command);
  return id;
}

NodeId AudioContext::createOscillator(Wave wave, float frequency) {
  AudioCommand c;
  c.kind = NodeKind::Oscillator;
  c.wave = wave;
  c.initial[0] = frequency;
  return create(c);
}

NodeId AudioContext::createGain(float gain) {
  AudioCommand c;
  c.kind = NodeKind::Gain;
  c.initial[0] = gain;
  return create(c);
}

NodeId AudioContext::createBiquad(FilterType type, float frequency, float q) {
  AudioCommand c;
  c.kind = NodeKind::Biquad;
  c.filter = type;
  c.initial[0] = frequency;
  c.initial[1] = q;
  return create(c);
}

BufferId AudioContext::createBuffer(std::vector<float> samples) {
  // Each vector sits behind its own pointer, so growing the list never moves samples the audio
  // thread may be reading.
  buffers_.push_back(std::make_unique<const std::vector<float>>(std::move(samples)));
  return BufferId{static_cast<std::uint32_t>(buffers_.size() - 1)};
}

NodeId AudioContext::createBufferSource(BufferId buffer, bool loop) {
  if (!buffer.valid() || buffer.index >= buffers_.size()) return NodeId{};
  const std::vector<float>& data = *buffers_[buffer.index];
  AudioCommand c;
  c.kind = NodeKind::BufferSource;
  c.loop = loop;
  c.samples = data.data();
  c.length = static_cast<std::uint32_t>(data.size());
  return create(c);
}

void AudioContext::send(AudioCommand::Op op, NodeId node, double time, std::uint16_t other) {
  if (!usable(node) || !std::isfinite(time)) return;
  AudioCommand c;
  c.op = op;
  c.node = node.index;
  c.time = time;
  c.other = other;
  stage(c);
}

void AudioContext::connect(NodeId from, NodeId to) {
  // The target is checked here because send() checks just the node it is given.
  if (usable(to) && from != to) send(AudioCommand::Op::Connect, from, 0.0, to.index);
}

void AudioContext::disconnect(NodeId from) { send(AudioCommand::Op::Disconnect, from); }
void AudioContext::start(NodeId source, double when) { send(AudioCommand::Op::Start, source, when); }
void AudioContext::stop(NodeId source, double when) { send(AudioCommand::Op::Stop, source, when); }

void AudioContext::release(NodeId node) {
  if (!usable(node) || node.index == AudioGraph::kDestination) return;
  // Must come before the flag is set, as send() ignores released nodes.
  send(AudioCommand::Op::Release, node);
  slots_[node.index].released = true;
  releasedInBatch_.push_back(node.index);
}

void AudioContext::scheduleParam(ParamRef param, const ParamEvent& event) {
  // A value or time that is not a number would poison everything downstream: ignored.
  if (!std::isfinite(event.value) || !std::isfinite(event.time) || !std::isfinite(event.timeConstant)) return;
  if (!usable(param.node)) return;
  const NodeKind kind = slots_[param.node.index].kind;
  const bool hasQ = kind == NodeKind::Biquad;
  const bool hasMain = kind != NodeKind::BufferSource && kind != NodeKind::Destination;
  // Frequency and Gain are the same slot number, so a frequency reference to a gain node passes
  // and drives its gain, while Q is accepted for biquads alone.
  if (param.slot == ParamSlot::Q ? !hasQ : !hasMain) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Schedule;
  c.node = param.node.index;
  c.slot = static_cast<std::uint8_t>(param.slot);
  c.event = event;
  stage(c);
}

void AudioContext::setValueAtTime(ParamRef param, float value, double time) {
  scheduleParam(param, ParamEvent{ParamEventType::SetValue, time, value, 0.0f});
}

void AudioContext::exponentialRampToValueAtTime(ParamRef param, float value, double time) {
  scheduleParam(param, ParamEvent{ParamEventType::ExponentialRamp, time, value, 0.0f});
}

void AudioContext::setTargetAtTime(ParamRef param, float target, double startTime, double timeConstant) {
  scheduleParam(param, ParamEvent{ParamEventType::SetTarget, startTime, target, static_cast<float>(timeConstant)});
}

bool AudioContext::commit() {
  const bool ok = !overflowed_;
  if (ok) {
    commands_->commit();
  } else {
    // Dropped whole: the nodes made in this batch never reached the audio thread.
    commands_->discard();
    for (const std::uint16_t index : createdInBatch_) {
      Slot& slot = slots_[index];
      slot.used = false;
      slot.released = false;
      // Makes the handles already returned by create() stale, so later calls with them are
      // ignored.
      ++slot.generation;
      freeList_.push_back(index);
    }
    // Their release commands were discarded too, so these nodes become usable again and the game
    // has to release them once more.
    for (const std::uint16_t index : releasedInBatch_) slots_[index].released = false;
  }
  overflowed_ = false;
  createdInBatch_.clear();
  releasedInBatch_.clear();
  return ok;
}

}  // namespace platform::audio
