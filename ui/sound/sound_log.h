// A sink that writes down the event sounds it is asked for ("beep 440", "boost", "thud", "skid"),
// skipping them while muted as the synthesiser does, and keeps the last update's values. Tests
// of the race flow read it to check which sounds a situation makes.
#pragma once

#include <string>
#include <vector>

#include "ui/sound/sound_sink.h"

namespace ui::sound {

class SoundLog final : public SoundSink {
 public:
  struct Update {
    double load = 0.0;
    bool drifting = false;
    bool offroad = false;
    bool active = false;
  };

  void unlock() override { ++unlocks; }
  void update(double load, bool drifting, bool offroad, bool active) override {
    lastUpdate = Update{load, drifting, offroad, active};
    ++updates;
  }
  void beep(double freq) override { note("beep " + std::to_string(static_cast<long long>(freq + 0.5))); }
  void boost() override { note("boost"); }
  void thud() override { note("thud"); }
  void skid() override { note("skid"); }

  std::vector<std::string> events;
  Update lastUpdate;
  int updates = 0;
  int unlocks = 0;

 private:
  void note(std::string event) {
    if (!muted) events.push_back(std::move(event));
  }
};

}  // namespace ui::sound
