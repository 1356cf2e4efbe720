/*
 * Applies queued commands to a fixed pool of nodes, then pulls mono audio out of it, pass by pass.
 * A node's inputs form a linked list: the consumer holds the first slot and the rest chain on
 * through nextSibling, while output points back downstream. Rendering recurses from the
 * destination along these lists, and each node leaves its result in its own buffer for the
 * consumer to sum. With one consumer at most, a node renders no more than once per pass, which
 * lets sources advance their phase or position as they render.
 */
#include "platform/audio/audio_graph.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

// Nodes deeper than this are not rendered (the graph is shallow; this only bounds recursion).
constexpr int kMaxDepth = 64;

// The small allowance absorbs rounding in the product: 480.0000001 gives frame 480 instead of 481,
// while 480.5 still gives 481.
std::int64_t frameAtOrAfter(double time, double sampleRate) {
  return static_cast<std::int64_t>(std::ceil(time * sampleRate - 1e-6));
}

}  // namespace

AudioGraph::AudioGraph(double sampleRate, CommandQueue& commands, FreedQueue& freed)
    : sampleRate_(sampleRate),
      commands_(commands),
      freed_(freed),
      bank_(sampleRate),
      pool_(std::make_unique<std::array<Node, kMaxNodes>>()),
      nodes_(*pool_) {
  // Slot 0 is set up here because apply() ignores commands addressed to it; it can only be the
  // target of a connection.
  nodes_[kDestination].kind = NodeKind::Destination;
  nodes_[kDestination].live = true;
}

const AudioParam* AudioGraph::param(std::uint16_t index, ParamSlot slot) const {
  if (!live(index)) return nullptr;
  return &nodes_[index].params[static_cast<std::size_t>(slot)];
}

std::size_t AudioGraph::liveCount() const {
  return static_cast<std::size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](const Node& n) { return n.live; }));
}

// Commands are drained before each pass, not once per call: 300 frames run as passes of 128, 128
// and 44, with queued changes picked up before each.
void AudioGraph::render(float* out, std::size_t frames) {
  while (frames > 0) {
    const std::size_t n = std::min(frames, kQuantum);
    AudioCommand command;
    while (commands_.pop(command)) apply(command);
    renderQuantum(out, n);
    // Advanced only after the pass, since the node renderers read frame_ as the pass's first
    // frame; collect() then compares stop frames with the new time.
    frame_ += static_cast<std::int64_t>(n);
    published_.store(frame_, std::memory_order_release);
    if (releasedCount_ > 0) collect();
    out += n;
    frames -= n;
  }
}

void AudioGraph::apply(const AudioCommand& c) {
  if (c.node >= kMaxNodes || c.node == kDestination) return;
  Node& node = nodes_[c.node];
  if (c.op == AudioCommand::Op::Create) {
    if (node.live) return;
    node = Node{};
    node.kind = c.kind;
    node.live = true;
    node.wave = c.wave;
    node.loop = c.loop;
    node.samples = c.samples;
    node.length = c.length;
    node.biquad.setType(c.filter);
    for (std::size_t s = 0; s < kParamsPerNode; ++s) node.params[s].reset(c.initial[s], frame_, sampleRate_);
    return;
  }
  if (!node.live) return;
  switch (c.op) {
    case AudioCommand::Op::Create: break;
    case AudioCommand::Op::Connect:
      // Refuses a link that would close a loop, because feeds() would then walk it forever. With A
      // feeding B and B feeding C, connecting C to A finds C downstream of A and is dropped. A
      // refused connection leaves the old one in place.
      if (c.other < kMaxNodes && nodes_[c.other].live && c.other != c.node && !feeds(c.other, c.node)) {
        detach(c.node);
        attach(c.node, c.other);
      }
      break;
    case AudioCommand::Op::Disconnect: detach(c.node); break;
    case AudioCommand::Op::Start:
      // The first start wins. A time already past is raised to the current frame, which also keeps
      // the result from being negative, the mark of a source not started.
      if (node.startFrame < 0) node.startFrame = std::max(frameAtOrAfter(c.time, sampleRate_), frame_);
      break;
    case AudioCommand::Op::Stop: node.stopFrame = frameAtOrAfter(c.time, sampleRate_); break;
    case AudioCommand::Op::Release:
      // Counted once per node, since free() subtracts one; a repeated release would otherwise keep
      // collect() running on every pass.
      if (!node.released) {
        node.released = true;
        ++releasedCount_;
      }
      break;
    case AudioCommand::Op::Schedule:
      if (c.slot < kParamsPerNode) node.params[c.slot].schedule(c.event);
      break;
  }
}

bool AudioGraph::feeds(std::uint16_t from, std::uint16_t to) const {
  // Follows `from`'s outputs downstream; true when `to` lies on the way (a connection to -> from
  // would then close a loop).
  for (std::uint16_t at = from; at != kNone; at = nodes_[at].output) {
    if (at == to) return true;
  }
  return false;
}

// Pushes onto the head of the consumer's input list. The node must be detached first, or
// overwriting nextSibling would cut its old list short.
void AudioGraph::attach(std::uint16_t from, std::uint16_t to) {
  nodes_[from].output = to;
  nodes_[from].nextSibling = nodes_[to].firstInput;
  nodes_[to].firstInput = from;
}

void AudioGraph::detach(std::uint16_t from) {
  const std::uint16_t to = nodes_[from].output;
  if (to == kNone) return;
  // Walks the links themselves rather than the nodes, so the head needs no special case: removing
  // 7 from 5, 7, 9 makes 5 point to 9.
  std::uint16_t* link = &nodes_[to].firstInput;
  while (*link != kNone && *link != from) link = &nodes_[*link].nextSibling;
  if (*link == from) *link = nodes_[from].nextSibling;
  nodes_[from].output = kNone;
  nodes_[from].nextSibling = kNone;
}

void AudioGraph::renderQuantum(float* out, std::size_t frames) {
  const float* mix = renderNode(kDestination, frames, 0);
  // Full scale is the limit; a value that is not a number becomes silence rather than noise.
  for (std::size_t i = 0; i < frames; ++i) {
    // Comparing a sample with itself fails only for NaN, which std::clamp would let through. A
    // null mix also writes zeros, so out is always filled.
    out[i] = mix && mix[i] == mix[i] ? std::clamp(mix[i], -1.0f, 1.0f) : 0.0f;
  }
}

// The first audible input overwrites the buffer, which still holds the previous pass. When none is
// audible that old data remains, so callers must return nullptr on false.
bool AudioGraph::mixInputs(Node& node, std::size_t frames, int depth) {
  bool any = false;
  for (std::uint16_t in = node.firstInput; in != kNone; in = nodes_[in].nextSibling) {
    const float* signal = renderNode(in, frames, depth + 1);
    if (!signal) continue;
    if (!any) {
      std::copy_n(signal, frames, node.out.data());
      any = true;
    } else {
      for (std::size_t i = 0; i < frames; ++i) node.out[i] += signal[i];
    }
  }
  return any;
}

const float* AudioGraph::renderNode(std::uint16_t index, std::size_t frames, int depth) {
  if (depth > kMaxDepth) return nullptr;
  Node& node = nodes_[index];
  switch (node.kind) {
    case NodeKind::Destination: return mixInputs(node, frames, depth) ? node.out.data() : nullptr;
    case NodeKind::Oscillator: return renderOscillator(node, frames);
    case NodeKind::BufferSource: return renderBufferSource(node, frames);
    case NodeKind::Gain: {
      // The gain's timeline is rendered before the inputs are known to be audible, so events that
      // fall due during silence are still consumed.
      const bool constant = node.params[0].render(frame_, frames, node.values0.data());
      if (!mixInputs(node, frames, depth)) return nullptr;
      if (constant) {
        const float g = node.values0[0];
        for (std::size_t i = 0; i < frames; ++i) node.out[i] *= g;
      } else {
        for (std::size_t i = 0; i < frames; ++i) node.out[i] *= node.values0[i];
      }
      return node.out.data();
    }
    case NodeKind::Biquad: {
      const bool constantF = node.params[0].render(frame_, frames, node.values0.data());
      const bool constantQ = node.params[1].render(frame_, frames, node.values1.data());
      if (!mixInputs(node, frames, depth)) {
        // Silence in: let the filter ring out at once rather than resume with stale state later.
        node.biquad.clearState();
        return nullptr;
      }
      if (constantF && constantQ) {
        node.biquad.configure(node.values0[0], node.values1[0], sampleRate_);
        for (std::size_t i = 0; i < frames; ++i) node.out[i] = node.biquad.process(node.out[i]);
      } else {
        for (std::size_t i = 0; i < frames; ++i) {
          node.biquad.configure(node.values0[i], node.values1[i], sampleRate_);
          node.out[i] = node.biquad.process(node.out[i]);
        }
      }
      return node.out.data();
    }
  }
  return nullptr;
}

// Works in frames relative to the pass. With frame_ at 256, 128 frames, a start at 300 and a stop
// at 350, it gives begin 44 and end 94.
bool AudioGraph::activeSpan(Node& node, std::size_t frames, std::size_t& begin, std::size_t& end) {
  const std::int64_t first = frame_;
  const std::int64_t last = frame_ + static_cast<std::int64_t>(frames);
  if (node.startFrame < 0 || node.startFrame >= last || node.finished) return false;
  if (node.stopFrame <= first) {
    node.finished = true;
    return false;
  }
  begin = static_cast<std::size_t>(std::max<std::int64_t>(node.startFrame - first, 0));
  end = static_cast<std::size_t>(std::min<std::int64_t>(node.stopFrame, last) - first);
  // Marks the source finished while its last frames are still to be rendered, so a released one
  // can be freed right after this pass.
  if (node.stopFrame <= last) node.finished = true;
  return begin < end;
}

const float* AudioGraph::renderOscillator(Node& node, std::size_t frames) {
  const bool constant = node.params[0].render(frame_, frames, node.values0.data());
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!activeSpan(node, frames, begin, end)) return nullptr;
  std::fill(node.out.begin(), node.out.begin() + static_cast<std::ptrdiff_t>(begin), 0.0f);
  std::fill(node.out.begin() + static_cast<std::ptrdiff_t>(end), node.out.begin() + static_cast<std::ptrdiff_t>(frames),
            0.0f);
  const double step = 1.0 / sampleRate_;
  double phase = node.phase;
  const float* table = constant ? bank_.table(node.wave, node.values0[0]) : nullptr;
  for (std::size_t i = begin; i < end; ++i) {
    const double f = node.values0[i];
    if (!constant) table = bank_.table(node.wave, f);
    node.out[i] = table ? WavetableBank::sample(table, phase) : 0.0f;
    phase += f * step;
    // Written as a negation so that NaN also enters the block. A phase of 1.25 wraps to 0.25 and
    // -0.25 to 0.75; whatever is still out of range restarts at 0 so it cannot spoil later passes.
    if (!(phase >= 0.0 && phase < 1.0)) {
      phase -= std::floor(phase);
      if (!(phase >= 0.0 && phase < 1.0)) phase = 0.0;  // an infinite step
    }
  }
  node.phase = phase;
  return node.out.data();
}

const float* AudioGraph::renderBufferSource(Node& node, std::size_t frames) {
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!activeSpan(node, frames, begin, end) || node.length == 0) return nullptr;
  std::fill(node.out.begin(), node.out.begin() + static_cast<std::ptrdiff_t>(frames), 0.0f);
  for (std::size_t i = begin; i < end; ++i) {
    // Checked before the read, so the end is noticed one frame after the last sample: a 100-sample
    // buffer begun on a pass's first frame finishes at index 100, and the rest stays zero.
    if (node.position >= node.length) {
      if (!node.loop) {
        node.finished = true;
        break;
      }
      node.position = 0;
    }
    node.out[i] = node.samples[node.position++];
  }
  return node.out.data();
}

void AudioGraph::collect() {
  // A freed source can leave its gain with no inputs, which frees the gain in the next round.
  bool changed = true;
  // Repeats until a round frees nothing, because slot order is not graph order: if source 5 feeds
  // gain 3, the first round skips 3 and frees 5, and the second frees 3.
  while (changed) {
    changed = false;
    for (std::uint16_t i = 1; i < kMaxNodes; ++i) {
      Node& node = nodes_[i];
      if (!node.live || !node.released) continue;
      const bool source = node.kind == NodeKind::Oscillator || node.kind == NodeKind::BufferSource;
      // A released source that never started or has passed its stop can no longer sound.
      const bool silentForGood =
          source ? node.finished || node.startFrame < 0 || node.stopFrame <= frame_ : node.firstInput == kNone;
      if (silentForGood) {
        free(i);
        changed = true;
      }
    }
  }
}

// Unlinks both directions before the slot is handed back; an input left attached would go on
// pointing at whatever node takes the slot next.
void AudioGraph::free(std::uint16_t index) {
  Node& node = nodes_[index];
  detach(index);
  while (node.firstInput != kNone) detach(node.firstInput);
  node.live = false;
  node.released = false;
  --releasedCount_;
  freed_.push(index);
}

}  // namespace platform::audio
