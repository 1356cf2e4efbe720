/*
 * Joins a synth to an offline output and lets tests play it and look inside its graph. The output
 * pointer is filled in when the synth calls the factory, so a test must unlock before it drives,
 * renders or reads values.
 */
#include "synth_fixture.h"

#include <cmath>

namespace ui::sound {

using platform::audio::NodeId;
using platform::audio::NodeKind;
using platform::audio::OfflineAudioOutput;

SynthFixture::SynthFixture()
    : synth([this] {
        ++opened;
        auto made = std::make_unique<OfflineAudioOutput>(kRate);
        output = made.get();
        return made;
      }) {}

std::vector<float> SynthFixture::drive(double seconds, double load, bool drifting, bool offroad, bool active) {
  std::vector<float> all;
  const auto frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) {
    // The targets are set before the block is rendered, so each block already carries its own
    // frame's values.
    synth.update(load, drifting, offroad, active);
    const std::vector<float>& block = output->render(static_cast<std::size_t>(kRate * kFrame));
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}

std::vector<float> SynthFixture::render(double seconds) { return output->renderSeconds(seconds); }

float SynthFixture::value(NodeId node, platform::audio::ParamSlot slot) {
  const platform::audio::AudioParam* param = context().graph().param(node.index, slot);
  // EXPECT does not end the function, so a missing parameter returns NAN, which fails the caller's
  // comparison too instead of dereferencing null.
  EXPECT_NE(param, nullptr);
  return param ? param->value() : NAN;
}

std::vector<std::uint16_t> SynthFixture::extraNodes(NodeKind kind) {
  const SoundSynth::Graph& g = synth.graph();
  const NodeId fixed[] = {g.master, g.osc, g.osc2, g.lp, g.eg, g.sq, g.bp, g.sqg};
  std::vector<std::uint16_t> found;
  const platform::audio::AudioGraph& graph = context().graph();
  for (std::uint16_t i = 1; i < platform::audio::kMaxNodes; ++i) {
    if (!graph.live(i) || graph.kind(i) != kind) continue;
    bool isFixed = false;
    // Leaving out the eight lasting nodes by index leaves those made for blips: one oscillator and
    // one gain while a single beep plays.
    for (const NodeId id : fixed) isFixed = isFixed || id.index == i;
    if (!isFixed) found.push_back(i);
  }
  return found;
}

}  // namespace ui::sound
