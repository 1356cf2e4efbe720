#include "platform/audio/audio_context.h"

#include <utility>

namespace platform::audio {

AudioContext::AudioContext(double sampleRate)
    : commands_(std::make_unique<CommandQueue>()),
      freed_(std::make_unique<FreedQueue>()),
      graph_(sampleRate, *commands_, *freed_) {
  slots_[AudioGraph::kDestination].used = true;
  slots_[AudioGraph::kDestination].kind = NodeKind::Destination;
  freeList_.reserve(kMaxNodes);
  for (std::uint16_t i = kMaxNodes - 1; i >= 1; --i) freeList_.push_back(i);
  createdInBatch_.reserve(kMaxNodes);
  releasedInBatch_.reserve(kMaxNodes);
}

double AudioContext::currentTime() const {
  return static_cast<double>(graph_.framesRendered()) / graph_.sampleRate();
}

void AudioContext::reclaim() {
  std::uint16_t index = 0;
  while (freed_->pop(index)) {
    Slot& slot = slots_[index];
    slot.used = false;
    slot.released = false;
    ++slot.generation;
    freeList_.push_back(index);
  }
}

std::size_t AudioContext::nodesInUse() {
  reclaim();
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

bool AudioContext::alive(NodeId node) const {
  return node.valid() && node.index < kMaxNodes && slots_[node.index].used &&
         slots_[node.index].generation == node.generation;
}

bool AudioContext::usable(NodeId node) const { return alive(node) && !slots_[node.index].released; }

void AudioContext::stage(const AudioCommand& command) {
  if (overflowed_ || !commands_->stage(command)) overflowed_ = true;
}

NodeId AudioContext::createOscillator(Wave wave, float frequency) {
  const NodeId id = allocate(NodeKind::Oscillator);
  if (!id.valid()) return id;
  AudioCommand c;
  c.op = AudioCommand::Op::Create;
  c.node = id.index;
  c.kind = NodeKind::Oscillator;
  c.wave = wave;
  c.initial[0] = frequency;
  stage(c);
  return id;
}

NodeId AudioContext::createGain(float gain) {
  const NodeId id = allocate(NodeKind::Gain);
  if (!id.valid()) return id;
  AudioCommand c;
  c.op = AudioCommand::Op::Create;
  c.node = id.index;
  c.kind = NodeKind::Gain;
  c.initial[0] = gain;
  stage(c);
  return id;
}

NodeId AudioContext::createBiquad(FilterType type, float frequency, float q) {
  const NodeId id = allocate(NodeKind::Biquad);
  if (!id.valid()) return id;
  AudioCommand c;
  c.op = AudioCommand::Op::Create;
  c.node = id.index;
  c.kind = NodeKind::Biquad;
  c.filter = type;
  c.initial[0] = frequency;
  c.initial[1] = q;
  stage(c);
  return id;
}

BufferId AudioContext::createBuffer(std::vector<float> samples) {
  buffers_.push_back(std::make_unique<const std::vector<float>>(std::move(samples)));
  return BufferId{static_cast<std::uint32_t>(buffers_.size() - 1)};
}

NodeId AudioContext::createBufferSource(BufferId buffer, bool loop) {
  if (!buffer.valid() || buffer.index >= buffers_.size()) return NodeId{};
  const NodeId id = allocate(NodeKind::BufferSource);
  if (!id.valid()) return id;
  const std::vector<float>& data = *buffers_[buffer.index];
  AudioCommand c;
  c.op = AudioCommand::Op::Create;
  c.node = id.index;
  c.kind = NodeKind::BufferSource;
  c.loop = loop;
  c.samples = data.data();
  c.length = static_cast<std::uint32_t>(data.size());
  stage(c);
  return id;
}

void AudioContext::connect(NodeId from, NodeId to) {
  if (!usable(from) || !usable(to) || from == to) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Connect;
  c.node = from.index;
  c.other = to.index;
  stage(c);
}

void AudioContext::disconnect(NodeId from) {
  if (!usable(from)) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Disconnect;
  c.node = from.index;
  stage(c);
}

void AudioContext::start(NodeId source, double when) {
  if (!usable(source)) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Start;
  c.node = source.index;
  c.time = when;
  stage(c);
}

void AudioContext::stop(NodeId source, double when) {
  if (!usable(source)) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Stop;
  c.node = source.index;
  c.time = when;
  stage(c);
}

void AudioContext::release(NodeId node) {
  if (!usable(node) || node.index == AudioGraph::kDestination) return;
  AudioCommand c;
  c.op = AudioCommand::Op::Release;
  c.node = node.index;
  stage(c);
  slots_[node.index].released = true;
  releasedInBatch_.push_back(node.index);
}

void AudioContext::scheduleParam(ParamRef param, const ParamEvent& event) {
  if (!usable(param.node)) return;
  const NodeKind kind = slots_[param.node.index].kind;
  const bool hasQ = kind == NodeKind::Biquad;
  const bool hasMain = kind != NodeKind::BufferSource && kind != NodeKind::Destination;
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
  scheduleParam(param,
                ParamEvent{ParamEventType::SetTarget, startTime, target, static_cast<float>(timeConstant)});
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
      ++slot.generation;
      freeList_.push_back(index);
    }
    for (const std::uint16_t index : releasedInBatch_) slots_[index].released = false;
  }
  overflowed_ = false;
  createdInBatch_.clear();
  releasedInBatch_.clear();
  return ok;
}

}  // namespace platform::audio

