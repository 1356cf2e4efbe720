/*
 * Steps a music player and an offline output through simulated frames and collects the sound. The
 * output is made only when the synth asks for one; until then, playing moves the clock but yields
 * no samples.
 */
#include "music_fixture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ui::sound {

MusicRig::MusicRig()
    : synth([this] {
        ++opened;
        auto made = std::make_unique<platform::audio::OfflineAudioOutput>(kRate);
        output = made.get();
        return made;
      }) {}

std::vector<float> MusicRig::play(double seconds, const std::function<void()>& each,
                                  const std::function<double()>& frame) {
  std::vector<float> all;
  const double end = clock + seconds;
  // The slack keeps rounding in the summed clock from adding a sliver of a frame at the end.
  while (clock < end - 1e-9) {
    if (each) each();
    music.update();
    const double next = std::min(clock + (frame ? frame() : kFrame), end);
    // Rounding absolute times, not each length, stops rounding errors from piling up over uneven
    // frames.
    const auto frames = static_cast<std::size_t>(std::llround(next * kRate) - std::llround(clock * kRate));
    clock = next;
    if (!output) continue;
    const std::vector<float>& block = output->render(frames);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}

float MusicRig::value(platform::audio::NodeId node) {
  // With no output or no such parameter the result is NAN, which fails any near or ordering check.
  const platform::audio::AudioParam* param =
      output ? output->context().graph().param(node.index, platform::audio::ParamSlot::Gain) : nullptr;
  return param ? param->value() : NAN;
}

std::vector<float> slice(const std::vector<float>& all, double from, double to) {
  const auto a = static_cast<std::size_t>(from * MusicRig::kRate);
  const auto b = std::min(all.size(), static_cast<std::size_t>(to * MusicRig::kRate));
  if (a >= b) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(a), all.begin() + static_cast<std::ptrdiff_t>(b)};
}

double db(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace ui::sound
