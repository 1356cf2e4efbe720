// Records the sound of a one-lap race on circuit 0 driven by the autopilot, from the first key
// press in the menu to a moment after the return to the menu, as a WAV file:
//
//   skidlark_race_recording race.wav
//   sox race.wav -n spectrogram -o race.png
#include <cstdio>
#include <string>

#include "race/debug_handle.h"
#include "race_sound_rig.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "race.wav";
  ui::sound::RaceSoundRig rig;
  platform::audio::WavWriter wav;
  if (!wav.open(path, static_cast<int>(ui::sound::RaceSoundRig::kRate))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  rig.recording = &wav;
  race::Game& g = *rig.game;
  g.keyDown("Shift");
  g.keyUp("Shift");
  rig.frames(30);
  g.debug()->setLaps(1);
  g.debug()->setAuto(true);
  g.debug()->startRace(0, race::Mode::race);
  rig.tasks.runUntilIdle();
  std::printf("%6.2f s  countdown\n", rig.seconds());
  while (g.state().phase == race::Phase::count) rig.frame();
  std::printf("%6.2f s  race\n", rig.seconds());
  while (g.state().phase == race::Phase::race && rig.seconds() < 300) rig.frame();
  std::printf("%6.2f s  finished (%s)\n", rig.seconds(), race::phaseName(g.state().phase));
  rig.frames(90);
  g.showMenu();
  std::printf("%6.2f s  menu\n", rig.seconds());
  rig.frames(60);
  if (!wav.close()) {
    std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s: %.2f s\n", path.c_str(), rig.seconds());
  return 0;
}
