#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/signal_measure.h"
#include "race/debug_handle.h"
#include "race_sound_rig.h"

namespace ui::sound {
namespace {

using platform::audio::dominantFrequency;
using platform::audio::peak;
using platform::audio::rms;
using platform::audio::toneAmplitude;

constexpr double kRate = RaceSoundRig::kRate;
constexpr std::size_t kFrame = RaceSoundRig::kFrameSamples;

// Start times (s, from `from`) of the frames where a tone of `freq` Hz comes in.
std::vector<double> onsets(const std::vector<float>& s, std::size_t from, std::size_t to, double freq) {
  std::vector<double> found;
  bool on = false;
  for (std::size_t at = from; at + kFrame <= to; at += kFrame) {
    const bool now = toneAmplitude(std::span(s).subspan(at, kFrame), freq, kRate) > 0.02;
    if (now && !on) found.push_back(static_cast<double>(at - from) / kRate);
    on = now;
  }
  return found;
}

// A one-lap race driven by the autopilot, heard from the menu to the menu again.
TEST(RaceSound, AnAutopilotRaceSoundsAsItPlays) {
  RaceSoundRig rig;
  race::Game& g = *rig.game;
  rig.frames(20);
  EXPECT_EQ(rig.synth.ctx(), nullptr) << "no output before the first key press";
  g.keyDown("Shift");
  g.keyUp("Shift");
  ASSERT_NE(rig.synth.ctx(), nullptr);
  rig.frames(20);
  EXPECT_EQ(peak(rig.heard), 0.0) << "the menu is silent";

  g.debug()->setLaps(1);
  g.debug()->setAuto(true);
  g.debug()->startRace(0, race::Mode::race);
  rig.tasks.runUntilIdle();
  ASSERT_EQ(g.state().phase, race::Phase::count);
  const std::size_t countStart = rig.heard.size();
  while (g.state().phase == race::Phase::count) rig.frame();
  rig.frames(30);
  // Beeps at 3, 2 and 1 s left of the 3.4 s count, and GO's higher one as the race starts.
  const std::vector<double> low = onsets(rig.heard, countStart, rig.heard.size(), 440);
  const std::vector<double> high = onsets(rig.heard, countStart, rig.heard.size(), 880);
  ASSERT_EQ(low.size(), 3u);
  ASSERT_EQ(high.size(), 1u);
  const double expected[] = {0.4, 1.4, 2.4, 3.4};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(i < 3 ? low[i] : high[0], expected[i], 2.5 / 60.0) << "beep " << i;
  }

  // Racing: the engine's pitch follows the kart, 55 Hz plus 3 Hz per m/s.
  std::vector<double> speeds;
  int checked = 0;
  while (g.state().phase == race::Phase::race && rig.seconds() < 200) {
    rig.frame();
    speeds.push_back(std::abs(g.debug()->kart()->speed));
    const std::size_t n = speeds.size();
    if (n % 120 != 0 || n < 120) continue;
    // A steady quarter second, once the pitch glide has caught up.
    const double first = speeds[n - 15];
    const double last = speeds[n - 1];
    if (std::abs(first - last) > 0.5 || last < 5) continue;
    const double pitch = 55.0 + 3.0 * (first + last) / 2.0;
    const std::span<const float> window = std::span(rig.heard).subspan(rig.heard.size() - 12000, 12000);
    EXPECT_NEAR(dominantFrequency(window, kRate, pitch - 8, pitch + 8, 0.05), pitch, 1.5) << "at " << rig.seconds();
    ++checked;
  }
  ASSERT_EQ(g.state().phase, race::Phase::done) << "the autopilot finishes the lap";
  EXPECT_GE(checked, 3);

  // After the finish the engine keeps sounding; back in the menu it fades out.
  rig.frames(60);
  EXPECT_GT(rms(std::span(rig.heard).subspan(rig.heard.size() - 9600)), 0.005);
  g.showMenu();
  rig.frames(60);
  EXPECT_LT(rms(std::span(rig.heard).subspan(rig.heard.size() - 4800)), 1e-4);
}

}  // namespace
}  // namespace ui::sound
