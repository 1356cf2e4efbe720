/*
 * Simulates a run in fixed steps until the kart has the laps asked for or the time limit passes.
 * In each step the driver picks an input from the kart's present state, the kart moves by it, and
 * the recorder then samples the moved kart. Lap times are gathered on the way and handed over at
 * the finish.
 */
#include "race/target_run.h"

#include "race/ai_driver.h"
#include "race/ghost_recorder.h"
#include "race/kart.h"

namespace race {

std::optional<Ghost> driveRecordedRun(const world::Track& track, const std::string& kartId, double skill, int laps,
                                      std::uint64_t seed) {
  Kart kart(kartId, KartOptions{std::string(kPlayerName), false});
  // The player's slot on an empty grid (the first one; see Game::placeGrid).
  kart.place(track, -10.0f, 0.4f * track.hw);
  kart.resetForRace();
  AiDriver driver(skill, 1);
  SeededRandom random(seed);
  const std::vector<Kart*> nobody;
  const AiDriver::UseItem noItem = [](Kart&) {};
  GhostRecorder recorder;
  recorder.begin(kart, "", "");

  constexpr double kStep = 1.0 / 60.0;
  double raceT = 0.0, lapStart = 0.0;
  int counted = 0;
  std::vector<double> lapTimes;
  while (raceT < kMaxGhostTime) {
    raceT += kStep;
    FrameEvents events;
    const ControlInput input = driver.step(kart, track, static_cast<float>(kStep), kart, nobody, noItem, random);
    kart.update(kStep, input, track, events);
    recorder.step(raceT, kart);
    // The lap is timed on the step where the count rises above counted, and lapStart then moves up
    // for the next one.
    if (kart.laps > counted && kart.laps >= 1) {
      lapTimes.push_back(raceT - lapStart);
      lapStart = raceT;
      counted = kart.laps;
      if (kart.laps >= laps) return recorder.finish(raceT, lapTimes);
    }
  }
  return std::nullopt;
}

}  // namespace race
