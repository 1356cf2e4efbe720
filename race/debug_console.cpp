// The race's debug console commands: each a small handler, listed once in the table below.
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

using platform::ConsoleCall;
using platform::consoleError;
using Args = std::vector<std::string>;

// Succeeds only when the whole text is one number, so "12x", an empty word and a leading space or
// plus sign all fail. `out` can have been written even then: "12x" leaves 12 in it. Callers must
// look at the result before using the value.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Matches exact lower-case words. The empty result keeps an unreadable word apart from a plain
// "off".
std::optional<bool> parseFlag(const std::string& text) {
  if (text == "on" || text == "1" || text == "true") return true;
  if (text == "off" || text == "0" || text == "false") return false;
  return std::nullopt;
}

// Three decimals for every reply. A very large value is cut to the 31 characters that fit, not
// written past the buffer.
std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// The kart numbered by the argument at `at` (the player's without one), or null.
Kart* kartArg(DebugHandle& dbg, const Args& args, std::size_t at) {
  // Stays 0 when the argument is missing, which selects the player's kart. A word that is no
  // number, a negative number or one past the last kart gives null, and so does 0 while there are
  // no karts, so callers check the result.
  int i = 0;
  if (args.size() > at && !parseNumber(args[at], i)) return nullptr;
  const auto& karts = dbg.karts();
  return i >= 0 && i < static_cast<int>(karts.size()) ? karts[static_cast<std::size_t>(i)] : nullptr;
}

// One line of key=value pairs. `pos` holds x and z without the height, and the flags print as 0 or
// 1.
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

// Arguments are optional from the right: none at all means track 0, race mode and no chosen way
// round. Everything is checked before startRace is called, so a bad word leaves the current race
// alone.
std::string start(Game& game, DebugHandle& dbg, const ConsoleCall& c) {
  const Args& a = c.args;
  int track = 0;
  const int tracks = static_cast<int>(world::trackDefs().size());
  // The number must parse before its range is tested, and the range follows the track table, so a
  // circuit added there is accepted here as well.
  if (!a.empty() && (!parseNumber(a[0], track) || track < 0 || track >= tracks)) {
    return consoleError("track must be 0 to " + std::to_string(tracks - 1));
  }
  // A missing word gives race mode; an unknown one gives an empty optional, which the next line
  // turns into an error.
  const std::optional<Mode> mode = a.size() > 1 ? modeFromName(a[1]) : Mode::race;
  if (!mode) return consoleError("mode must be race, trial or gp");
  // Empty both when the word is missing and when it is unknown. The count of arguments tells the
  // two apart below, and a missing one is passed on empty to startRace.
  const std::optional<world::TrackVariant> variant =
      a.size() > 2 ? world::variantFromSlug(a[2]) : std::optional<world::TrackVariant>{};
  if (a.size() > 2 && !variant) return consoleError("way round must be normal, reverse, mirror or mirror-reverse");
  // Until the boot task has shown the menu, a start would be dropped when the menu comes up.
  if (game.karts().empty()) return consoleError("still starting; send start once the menu shows");
  dbg.startRace(track, *mode, variant);
  return std::string("starting track ") + std::to_string(track) + " in mode " + modeName(*mode) +
         (variant ? std::string(" ") + world::variantSlug(*variant) : std::string());
}

std::string skip(Game& game, DebugHandle& dbg, const ConsoleCall&) {
  // Tested first so that skipCount is called in the countdown phase only.
  if (game.state().phase != Phase::count) return consoleError("no countdown running");
  dbg.skipCount();
  return "countdown skipped";
}

std::string sim(Game& game, DebugHandle& dbg, const ConsoleCall& c) {
  double seconds = 0;
  // Written so that NaN fails the range check too.
  if (c.args.empty() || !parseNumber(c.args[0], seconds) || !(seconds >= 0 && seconds <= 3600)) {
    return consoleError("sim takes seconds from 0 to 3600");
  }
  dbg.sim(seconds);
  // Read after the simulated time, so the reply shows where the race has got to.
  return "phase=" + std::string(phaseName(game.state().phase)) + " raceT=" + fmt(game.state().raceT);
}

std::string autopilot(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  // A missing word and an unreadable one both end in the usage text; the command sets a state and
  // does not toggle it.
  const auto on = c.args.empty() ? std::nullopt : parseFlag(c.args[0]);
  if (!on) return c.usage();
  dbg.setAuto(*on);
  return std::string("auto ") + (*on ? "on" : "off");
}

// Edits a copy of the current override and stores it only once every word has been accepted.
// Fields not named keep their earlier values, so two calls add up, while one bad word, as in
// "steer=1 brake=x", changes nothing. If a field is named twice, the later word wins.
std::string overrideInput(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  InputOverride next = dbg.override();
  for (const std::string& word : c.args) {
    // Without an equals sign `field` becomes the whole word and `value` stays empty; neither
    // parser accepts an empty value, so the word ends in the usage text.
    const auto eq = word.find('=');
    const std::string field = word.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    // Holds the value for the three numeric fields. The range test on it is written as two
    // positive comparisons, so NaN fails and is refused.
    float number = 0;
    if (field == "drift" && parseFlag(value)) {
      next.drift = *parseFlag(value);
    } else if ((field == "throttle" || field == "brake" || field == "steer") && parseNumber(value, number) &&
               number >= -1 && number <= 1) {
      (field == "throttle" ? next.throttle : field == "brake" ? next.brake : next.steer) = number;
    } else {
      return c.usage();
    }
  }
  dbg.override() = next;
  return "override set";
}

std::string overrideClear(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  if (!c.args.empty()) return c.usage();
  // An empty value has every field absent, so nothing of the player's input is replaced any more.
  dbg.override() = {};
  return "override cleared";
}

std::string laps(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  int n = 0;
  // Reads a whole number: "2.5" stops at the point and is refused like a number out of range.
  if (c.args.empty() || !parseNumber(c.args[0], n) || n < 1 || n > 99) return consoleError("laps must be 1 to 99");
  dbg.setLaps(n);
  return "laps " + std::to_string(n);
}

// Gathers the state on one line. Lap times each end in a semicolon, so the field is empty before
// the first lap is recorded; the cup round and the circuit read "none" while absent.
std::string gameState(Game& game, DebugHandle& dbg, const ConsoleCall&) {
  const GameState& s = game.state();
  std::ostringstream out;
  out << "phase=" << phaseName(s.phase) << " mode=" << modeName(s.mode)
      << " gp=" << (s.gp ? "round " + std::to_string(s.gp->round) : "none") << " raceT=" << fmt(s.raceT)
      << " countT=" << fmt(s.countT) << " raceLaps=" << s.raceLaps << " lapTimes=";
  for (double t : s.lapTimes) out << fmt(t) << ";";
  out << " fps=" << fmt(s.fps) << " quality=" << dbg.quality() << " auto=" << s.autoDrive
      << " track=" << (game.track() ? game.track()->def.name : "none")
      << " way=" << (game.track() ? world::variantSlug(game.track()->variant) : "none");
  return out.str();
}

std::string kart(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  const Kart* k = kartArg(dbg, c.args, 0);
  return k ? describe(*k) : consoleError("no such kart");
}

std::string standings(Game& game, DebugHandle&, const ConsoleCall&) {
  std::ostringstream out;
  int place = 1;
  for (const Kart* k : game.standings()) {
    out << place++ << ". " << k->name << " along=" << fmt(k->along);
    if (k->finished) out << " finishT=" << fmt(k->finishT);
    out << "\n";
  }
  std::string text = out.str();
  // Drops the newline after the last kart. The check comes first because pop_back on an empty
  // string is undefined.
  if (!text.empty()) text.pop_back();
  return text.empty() ? "no karts" : text;
}

// Sends only the key-down half; `release` sends the other. The key name goes on as typed, and the
// reply repeats it whether or not the game has a use for that key.
std::string press(Game& game, DebugHandle&, const ConsoleCall& c) {
  if (c.args.empty()) return c.usage();
  game.keyDown(c.args[0]);
  return "pressed " + c.args[0];
}

std::string release(Game& game, DebugHandle&, const ConsoleCall& c) {
  if (c.args.empty()) return c.usage();
  game.keyUp(c.args[0]);
  return "released " + c.args[0];
}

std::string settings(Game& game, DebugHandle&, const ConsoleCall&) { return game.settings().toJson(); }

// The player's controls as they stand, before any override.
std::string input(Game& game, DebugHandle&, const ConsoleCall&) {
  const ControlInput in = game.controls().readInput({});
  std::ostringstream out;
  out << "throttle=" << fmt(in.throttle) << " brake=" << fmt(in.brake) << " steer=" << fmt(in.steer)
      << " drift=" << in.drift;
  return out.str();
}

std::string item(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  // Only the kart is checked here; what firing does with the item it holds is up to useItem.
  Kart* k = kartArg(dbg, c.args, 0);
  if (!k) return consoleError("no such kart");
  dbg.useItem(*k);
  return "fired";
}

std::string give(Game&, DebugHandle& dbg, const ConsoleCall& c) {
  const auto given = c.args.empty() ? std::nullopt : itemFromName(c.args[0]);
  // The item name comes first, so the kart number is the second argument and defaults to the
  // player.
  Kart* k = kartArg(dbg, c.args, 1);
  if (!given || !k) return c.usage();
  // Replaces whatever the kart was holding.
  k->item = *given;
  return "gave " + c.args[0] + " to " + k->name;
}

std::string menu(Game& game, DebugHandle&, const ConsoleCall&) {
  game.showMenu();
  return "menu";
}

std::string pause(Game& game, DebugHandle&, const ConsoleCall&) {
  // Works in both directions, so the reply gives the resulting phase to show which way it went.
  game.togglePause();
  return std::string("phase=") + phaseName(game.state().phase);
}

// Chooses whom time trials run against (a ghost code may come in several words), then says
// whom they run against.
std::string ghost(Game& game, DebugHandle&, const ConsoleCall& c) {
  // Without arguments nothing is chosen and only the report below is given.
  if (!c.args.empty()) {
    std::string code;
    // Joined without spaces, so a code pasted as "AB CD" is tried as "ABCD".
    for (const std::string& w : c.args) code += w;
    // Only the first word is matched against the names. The friend's ghost cannot be chosen by
    // name, since it needs a code; that word goes on to chooseFriend like any other text.
    if (const auto opponent = opponentFromName(c.args[0]); opponent && opponent != Opponent::friendGhost) {
      game.chooseOpponent(*opponent);
    } else if (!game.chooseFriend(code)) {
      return c.usage();
    }
  }
  const TrialRecord& r = game.trialRecord();
  const Ghost* g = game.opponentGhost();
  std::string out = std::string("opponent=") + opponentName(r.opponentOr());
  // Shown whenever a code is stored, even if another opponent is chosen.
  if (r.friendCode) out += " friend=" + printGhostCode(*r.friendCode);
  // The ghost can be null although an opponent is set; the reply then says "none" and does not
  // touch its time.
  out += " racing=" + (g ? game.opponentLabel() + " " + std::to_string(g->time) : std::string("none"));
  const std::string mine = game.ghostNet().myCode();
  if (!mine.empty()) out += " mine=" + mine;
  return out;
}

// The handlers are plain functions with one shared signature, which lets the table be constexpr;
// those that need no game or handle leave the parameter unnamed.
struct RaceCommand {
  const char* name;
  const char* args;
  const char* help;
  std::string (*run)(Game&, DebugHandle&, const ConsoleCall&);
};

// A new command needs a handler and a row here; addRaceCommands registers every row.
constexpr RaceCommand kCommands[] = {
    {"start", "[track] [race|trial|gp] [way]", "starts a race on circuit 0 to 2 in that mode and way round", start},
    {"skip", "", "cuts the countdown short", skip},
    {"sim", "<seconds>", "runs the race that long in steps of 1/60 s", sim},
    {"auto", "on|off", "lets the autopilot drive the player's kart, or not", autopilot},
    {"override", "throttle=<0..1> brake=<0..1> steer=<-1..1> drift=on|off", "replaces fields of the player's input",
     overrideInput},
    {"override clear", "", "drops the replaced input", overrideClear},
    {"laps", "<n>", "laps per race, 1 to 99", laps},
    {"game", "", "the phase, mode, cup round, clocks, laps, fps, quality and circuit", gameState},
    {"kart", "[n]", "a kart's place on the track, speed, drift, item and finish (0 is the player)", kart},
    {"standings", "", "every kart, best placed first", standings},
    {"press", "<key>", "presses a key by name", press},
    {"release", "<key>", "releases a key by name", release},
    {"item", "[n]", "fires the kart's item", item},
    {"give", "<nitro|oil|rocket|shield> [n]", "puts an item in the kart's hands", give},
    {"menu", "", "back to the main menu", menu},
    {"pause", "", "pauses or resumes the race", pause},
    {"settings", "", "the player's settings as stored", settings},
    {"input", "", "the player's controls before any override", input},
    {"ghost", "[none|best|target|<code>]", "whom time trials run against", ghost},
};

}  // namespace

// The stored callbacks hold `game` by reference, so it must outlive their use in the table.
void addRaceCommands(Game& game, platform::CommandTable& table) {
  for (const RaceCommand& command : kCommands) {
    table.add(command.name, command.args, command.help, [&game, run = command.run](const ConsoleCall& call) {
      // Asked for on each call and not kept, so a handle that comes or goes after registration is
      // noticed, and the handlers can take a reference without testing for null.
      DebugHandle* dbg = game.debug();
      return dbg ? run(game, *dbg, call) : consoleError("the debug hook is off");
    });
  }
}

}  // namespace race
