// Parsing and answering debug console commands.
#include "race/debug_console.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "race/debug_handle.h"
#include "race/game.h"
#include "race/ghost_code.h"

namespace race {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

template <typename T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::optional<bool> parseFlag(const std::string& text) {
  if (text == "on" || text == "1" || text == "true") return true;
  if (text == "off" || text == "0" || text == "false") return false;
  return std::nullopt;
}

std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string describe(const Kart& k) {
  std::ostringstream out;
  out << "name=" << k.name << " id=" << k.id << " pos=" << fmt(k.pos.x) << "," << fmt(k.pos.z)
      << " heading=" << fmt(k.heading) << " speed=" << fmt(k.speed) << " along=" << fmt(k.along) << " laps=" << k.laps
      << " lat=" << fmt(k.lat) << " offroad=" << k.offroad << " drifting=" << k.drifting << " charge=" << k.charge()
      << " boostT=" << fmt(k.boostT) << " spinT=" << fmt(k.spinT) << " shield=" << fmt(k.shield)
      << " item=" << (k.item ? std::string(itemName(*k.item)) : "none") << " finished=" << k.finished
      << " finishT=" << fmt(k.finishT);
  return out.str();
}

constexpr const char* kHelp =
    "commands: start [track] [race|trial|gp] [normal|reverse|mirror|mirror-reverse], skip, sim <seconds>, auto on|off, "
    "override <field>=<value>... | override clear, laps <n>, game, kart [0-4], standings, "
    "press <key>, release <key>, input, settings, item [0-4], give <item> [0-4], menu, pause, ghost "
    "[none|best|target|<code>], "
    "help";

}  // namespace

std::string DebugConsole::execute(const std::string& line) {
  const std::vector<std::string> w = words(line);
  if (w.empty()) return "";
  DebugHandle* dbg = game_.debug();
  if (!dbg) return "error: the debug hook is off";
  const std::string& cmd = w[0];

  auto kartArg = [&](std::size_t at) -> Kart* {
    int i = 0;
    if (w.size() > at && !parseNumber(w[at], i)) return nullptr;
    const auto& karts = dbg->karts();
    return i >= 0 && i < static_cast<int>(karts.size()) ? karts[static_cast<std::size_t>(i)] : nullptr;
  };

  if (cmd == "help") return kHelp;
  if (cmd == "start") {
    int track = 0;
    const int tracks = static_cast<int>(world::trackDefs().size());
    if (w.size() > 1 && (!parseNumber(w[1], track) || track < 0 || track >= tracks)) {
      return "error: track must be 0 to " + std::to_string(tracks - 1);
    }
    const std::optional<Mode> mode = w.size() > 2 ? modeFromName(w[2]) : Mode::race;
    if (!mode) return "error: mode must be race, trial or gp";
    const std::optional<world::TrackVariant> variant =
        w.size() > 3 ? world::variantFromSlug(w[3]) : std::optional<world::TrackVariant>{};
    if (w.size() > 3 && !variant) return "error: way round must be normal, reverse, mirror or mirror-reverse";
    // Until the boot task has shown the menu, a start would be dropped when the menu comes up.
    if (game_.karts().empty()) return "error: still starting; send start once the menu shows";
    dbg->startRace(track, *mode, variant);
    return std::string("starting track ") + std::to_string(track) + " in mode " + modeName(*mode) +
           (variant ? std::string(" ") + world::variantSlug(*variant) : std::string());
  }
  if (cmd == "skip") {
    if (game_.state().phase != Phase::count) return "error: no countdown running";
    dbg->skipCount();
    return "countdown skipped";
  }
  if (cmd == "sim") {
    double seconds = 0;
    // Written so that NaN fails the range check too.
    if (w.size() < 2 || !parseNumber(w[1], seconds) || !(seconds >= 0 && seconds <= 3600)) {
      return "error: sim takes seconds from 0 to 3600";
    }
    dbg->sim(seconds);
    return "phase=" + std::string(phaseName(game_.state().phase)) + " raceT=" + fmt(game_.state().raceT);
  }
  if (cmd == "auto") {
    const auto on = w.size() > 1 ? parseFlag(w[1]) : std::nullopt;
    if (!on) return "error: auto on|off";
    dbg->setAuto(*on);
    return std::string("auto ") + (*on ? "on" : "off");
  }
  if (cmd == "override") {
    InputOverride& o = dbg->override();
    if (w.size() == 2 && w[1] == "clear") {
      o = {};
      return "override cleared";
    }
    InputOverride next = o;
    for (std::size_t i = 1; i < w.size(); ++i) {
      const auto eq = w[i].find('=');
      const std::string field = w[i].substr(0, eq);
      const std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
      float number = 0;
      if (field == "drift") {
        const auto flag = parseFlag(value);
        if (!flag) return "error: drift=on|off";
        next.drift = *flag;
      } else if ((field == "throttle" || field == "brake" || field == "steer") && parseNumber(value, number) &&
                 number >= -1 && number <= 1) {
        (field == "throttle" ? next.throttle : field == "brake" ? next.brake : next.steer) = number;
      } else {
        return "error: override throttle=<0..1> brake=<0..1> steer=<-1..1> drift=on|off";
      }
    }
    o = next;
    return "override set";
  }
  if (cmd == "laps") {
    int n = 0;
    if (w.size() < 2 || !parseNumber(w[1], n) || n < 1 || n > 99) return "error: laps 1 to 99";
    dbg->setLaps(n);
    return "laps " + std::to_string(n);
  }
  if (cmd == "game") {
    const GameState& s = game_.state();
    std::ostringstream out;
    out << "phase=" << phaseName(s.phase) << " mode=" << modeName(s.mode)
        << " gp=" << (s.gp ? "round " + std::to_string(s.gp->round) : "none") << " raceT=" << fmt(s.raceT)
        << " countT=" << fmt(s.countT) << " raceLaps=" << s.raceLaps << " lapTimes=";
    for (double t : s.lapTimes) out << fmt(t) << ";";
    out << " fps=" << fmt(s.fps) << " quality=" << dbg->quality() << " auto=" << s.autoDrive
        << " track=" << (game_.track() ? game_.track()->def.name : "none")
        << " way=" << (game_.track() ? world::variantSlug(game_.track()->variant) : "none");
    return out.str();
  }
  if (cmd == "kart") {
    Kart* k = kartArg(1);
    return k ? describe(*k) : "error: no such kart";
  }
  if (cmd == "standings") {
    std::ostringstream out;
    int place = 1;
    for (const Kart* k : game_.standings()) {
      out << place++ << ". " << k->name << " along=" << fmt(k->along);
      if (k->finished) out << " finishT=" << fmt(k->finishT);
      out << "\n";
    }
    std::string text = out.str();
    if (!text.empty()) text.pop_back();
    return text.empty() ? "no karts" : text;
  }
  if (cmd == "press" || cmd == "release") {
    if (w.size() < 2) return "error: " + cmd + " <key>";
    if (cmd == "press") {
      game_.keyDown(w[1]);
    } else {
      game_.keyUp(w[1]);
    }
    return cmd + "ed " + w[1];
  }
  if (cmd == "settings") return game_.settings().toJson();
  if (cmd == "input") {
    // The player's controls as they stand, before any override.
    const ControlInput in = game_.controls().readInput({});
    std::ostringstream out;
    out << "throttle=" << fmt(in.throttle) << " brake=" << fmt(in.brake) << " steer=" << fmt(in.steer)
        << " drift=" << in.drift;
    return out.str();
  }
  if (cmd == "item") {
    Kart* k = kartArg(1);
    if (!k) return "error: no such kart";
    dbg->useItem(*k);
    return "fired";
  }
  if (cmd == "give") {
    const auto item = w.size() > 1 ? itemFromName(w[1]) : std::nullopt;
    Kart* k = kartArg(2);
    if (!item || !k) return "error: give nitro|oil|rocket|shield [kart]";
    k->item = *item;
    return "gave " + w[1] + " to " + k->name;
  }
  if (cmd == "menu") {
    game_.showMenu();
    return "menu";
  }
  if (cmd == "pause") {
    game_.togglePause();
    return std::string("phase=") + phaseName(game_.state().phase);
  }
  if (cmd == "ghost") return ghost(w);
  return "error: unknown command '" + cmd + "'; " + kHelp;
}

std::string DebugConsole::ghost(const std::vector<std::string>& w) {
  if (w.size() >= 2) {
    std::string code;
    for (std::size_t i = 1; i < w.size(); ++i) code += w[i];
    if (const auto opponent = opponentFromName(w[1]); opponent && opponent != Opponent::friendGhost) {
      game_.chooseOpponent(*opponent);
    } else if (!game_.chooseFriend(code)) {
      return "error: ghost none|best|target|<ghost code>";
    }
  }
  const TrialRecord& r = game_.trialRecord();
  const Ghost* g = game_.opponentGhost();
  std::string out = std::string("opponent=") + opponentName(r.opponentOr());
  if (r.friendCode) out += " friend=" + printGhostCode(*r.friendCode);
  out += " racing=" + (g ? game_.opponentLabel() + " " + std::to_string(g->time) : std::string("none"));
  const std::string mine = game_.ghostNet().myCode();
  if (!mine.empty()) out += " mine=" + mine;
  return out;
}

}  // namespace race
