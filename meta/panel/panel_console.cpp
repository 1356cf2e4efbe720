// The meta panel's debug console commands: each a small handler, listed once in the table below.
#include "meta/panel/panel_console.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "meta/model/identity.h"
#include "meta/model/season_calendar.h"
#include "meta/panel/meta_panel.h"

namespace meta {

namespace {

using platform::ConsoleCall;
using platform::consoleError;

// The kind goes before the amount or the look's id, so gems and coins of the same size stay
// distinct in the output of `meta tiers`: "gems:50" against "coins:50".
std::string describe(const Reward& r) {
  switch (r.kind) {
    case RewardKind::gems: return "gems:" + std::to_string(r.amount);
    case RewardKind::coins: return "coins:" + std::to_string(r.amount);
    case RewardKind::item: return "item:" + r.item;
  }
  // Reached only if `kind` holds none of the three values above; it gives that path a result too.
  return "";
}

// The centre of the first shown element that `match` picks, in the window's units (logical pixels
// on a scaled display): where to click it.
// Laid out first, as a pointer press does: a screen built since the last frame has no place yet.
std::string centreOf(MetaPanel& p, const std::function<bool(const overlay::Element&)>& match) {
  overlay::Overlay& ui = p.deps().overlay;
  // The overlay takes its time in seconds, hence the division of the clock's milliseconds.
  ui.update(p.deps().clock.monotonicMs() / 1000.0);
  // A hidden element or one with an empty box offers nothing to click, so it is skipped even if
  // its text or action matches, and a later match can be the one reported.
  const auto hits = ui.root().findAll(
      [&](const overlay::Element& e) { return match(e) && !e.hidden() && e.box().w > 0 && e.box().h > 0; });
  if (hits.empty()) return "none";
  const overlay::Rect& b = hits.front()->box();
  // The overlay's scale without the display's: a 150 % display draws the same window at half as
  // many pixels again, and the pointer arrives in the window's own units.
  const float s = ui.scale() / static_cast<float>(p.deps().devicePixelRatio);
  // Interface pixels become window units. With an overlay scale of 3 on a display ratio of 1.5, s
  // is 2, so a box at x = 100 with w = 50 has its centre at 125 and reports 250.
  return std::to_string(std::lround((b.x + b.w / 2) * s)) + " " + std::to_string(std::lround((b.y + b.h / 2) * s));
}

// The positive whole number a command takes, or nothing.
std::optional<long> positive(const std::string& text) {
  long n = 0;
  // Extraction fails on empty text, on text that starts with no number and on a value too large
  // for `long`. Those, zero and negative numbers give nothing, which the callers answer with their
  // usage text.
  if (!(std::istringstream(text) >> n) || n <= 0) return std::nullopt;
  return n;
}

std::string now(MetaPanel& p, const ConsoleCall& c) {
  return p.setNow(c.rest) ? "ok" : consoleError("not a day key: " + c.rest);
}

std::string season(MetaPanel& p, const ConsoleCall&) {
  if (!p.season) return "none";
  const ActiveSeason& s = *p.season;
  return "id=" + s.id + " key=" + s.key + " start=" + s.start + " end=" + s.end + " days=" + std::to_string(s.days) +
         " daysLeft=" + std::to_string(s.daysLeft);
}

// Counts from the panel's own `now()`, so a day pinned with `meta now` moves this answer as well.
std::string next(MetaPanel& p, const ConsoleCall&) {
  const auto event = nextEvent(p.file, p.now());
  return event ? event->season.id + " " + std::to_string(event->inDays) : "none";
}

// Tiers come in track order, joined by "; ", for example "100 free=gems:50 gold=none; 200
// free=coins:80 gold=item:x". A tier without a premium reward prints gold=none.
std::string tiers(MetaPanel& p, const ConsoleCall&) {
  if (p.track.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < p.track.size(); ++i) {
    const RewardTier& t = p.track[i];
    if (i) out += "; ";
    out += std::to_string(t.pts) + " free=" + describe(t.free) + " gold=" + (t.premium ? describe(*t.premium) : "none");
  }
  return out;
}

// Serialises the record the PlayerStore holds in memory; the key-value store is not read again for
// it.
std::string state(MetaPanel& p, const ConsoleCall&) { return p.store ? dumpJson(toJson(p.store->s)) : "none"; }

// Reads the id from the key-value store directly, so it needs no PlayerStore. `playerId` is the
// same call with which `makeKey` makes the id on this thread.
std::string code(MetaPanel& p, const ConsoleCall&) {
  platform::KeyValueStore* kv = p.deps().store;
  return kv ? playerCode(playerId(*kv)) : "none";
}

// Uses the parser that `useKey` applies to the key field, so it shows whether a typed key would be
// accepted there, without joining it or touching the panel.
std::string parse(MetaPanel&, const ConsoleCall& c) { return parsePlayerCode(c.rest).value_or("none"); }

// The palette prints in the fixed order base, deep, light, accent, glow. gems=none marks a look
// without a price, which `buy` does not sell.
std::string look(MetaPanel& p, const ConsoleCall& c) {
  const Look* l = p.item(c.rest);
  if (!l) return "none";
  const Palette& k = l->palette;
  return "name=" + l->name + " slot=" + l->slot + " style=" + l->style + " palette=" + k.base + "," + k.deep + "," +
         k.light + "," + k.accent + "," + k.glow + " gems=" + (l->gems ? std::to_string(*l->gems) : "none");
}

std::string looks(MetaPanel& p, const ConsoleCall&) { return std::to_string(p.items.size()); }

// Only the shop has tabs of its own, so only it gets a third word: "open shop key", but "open
// daily".
std::string view(MetaPanel& p, const ConsoleCall&) {
  return p.isOpen() ? "open " + p.tab + (p.tab == "shop" ? " " + p.shopTab : "") : "hidden";
}

std::string openView(MetaPanel& p, const ConsoleCall& c) {
  // These are the three view names that `onClick` also passes to `open`; other text is turned away
  // before it reaches the panel.
  if (c.rest != "daily" && c.rest != "season" && c.rest != "shop") return c.usage();
  p.open(c.rest);
  return "ok";
}

std::string closeView(MetaPanel& p, const ConsoleCall&) {
  p.close();
  return "ok";
}

// Goes straight to the store and past `rewarded`, so the command itself raises no toast. A missing
// store is answered with the usage text, as a bad number is.
std::string give(MetaPanel& p, const ConsoleCall& c) {
  const auto n = positive(c.rest);
  if (!p.store || !n) return c.usage();
  p.store->give(Reward::ofGems(*n));
  return "ok";
}

std::string points(MetaPanel& p, const ConsoleCall& c) {
  const auto n = positive(c.rest);
  if (!p.store || !n) return c.usage();
  // Takes the path through the panel that `takeDaily` uses for its 5 points, rather than writing
  // to the store here.
  p.points(static_cast<double>(*n));
  return "ok";
}

std::string toasts(MetaPanel& p, const ConsoleCall&) {
  std::string out;
  for (const std::string& t : p.toasts()) out += (out.empty() ? "" : " | ") + t;
  return out.empty() ? "none" : out;
}

std::string toast(MetaPanel& p, const ConsoleCall& c) {
  if (c.rest.empty()) return c.usage();
  p.toast(c.rest);
  return "ok";
}

// Puts up the covering element that `MetaPanel::notice` appends to the interface's root; no
// command in this table takes it down again.
std::string notice(MetaPanel& p, const ConsoleCall& c) {
  if (c.rest.empty()) return c.usage();
  p.notice(c.rest);
  return "ok";
}

std::string where(MetaPanel& p, const ConsoleCall& c) {
  if (c.rest.empty()) return c.usage();
  // The whole text must be equal, letter case included; part of a label does not match.
  return centreOf(p, [&](const overlay::Element& e) { return e.text() == c.rest; });
}

// Without an argument the first shown button with the action is taken. `meta button claim 3:p`
// asks for the premium reward of tier 3, while `meta button claim` takes whichever claim button
// comes first.
std::string button(MetaPanel& p, const ConsoleCall& c) {
  if (c.args.empty()) return c.usage();
  const std::string& action = c.args[0];
  const std::string arg = c.args.size() > 1 ? c.args[1] : "";
  return centreOf(p, [&](const overlay::Element& e) {
    return e.attr("data-lm") == action && (arg.empty() || e.attr("data-arg") == arg);
  });
}

// `run` is a plain function pointer, so a handler keeps no state of its own and gets all it works
// on through its two parameters. That also lets the table below be constexpr.
struct PanelCommand {
  const char* name;
  const char* args;
  const char* help;
  std::string (*run)(MetaPanel&, const ConsoleCall&);
};

constexpr PanelCommand kCommands[] = {
    {"meta now", "<day key>", "pins today to noon of that day (YYYY-MM-DD)", now},
    {"meta season", "", "the running season", season},
    {"meta next", "", "the next event and in how many days it begins", next},
    {"meta tiers", "", "the running season's thresholds and rewards", tiers},
    {"meta state", "", "the player's record as stored", state},
    {"meta code", "", "this install's printed key", code},
    {"meta parse", "<text>", "the player id a typed key stands for", parse},
    {"meta look", "<id>", "a look's name, slot, style, palette and price", look},
    {"meta looks", "", "how many looks the catalogue holds", looks},
    {"meta view", "", "the open view, or hidden", view},
    {"meta open", "<daily|season|shop>", "opens the panel on that view", openView},
    {"meta close", "", "closes the panel", closeView},
    {"meta give", "<gems>", "adds gems", give},
    {"meta points", "<n>", "adds season points as play does", points},
    {"meta toasts", "", "the toasts showing now, oldest first", toasts},
    {"meta toast", "<text>", "shows a toast", toast},
    {"meta notice", "<text>", "shows a notice", notice},
    {"meta where", "<text>",
     "the window position (logical pixels on a scaled display) at the centre of the first element showing that text",
     where},
    {"meta button", "<action> [<argument>]", "the same for the first button with that action", button},
};

}  // namespace

void addPanelCommands(MetaPanel& panel, platform::CommandTable& table) {
  // The handler's pointer is copied into each lambda while the panel is held by reference, so a
  // command sees the panel's state at the time of the call.
  for (const PanelCommand& command : kCommands)
    table.add(command.name, command.args, command.help,
              [&panel, run = command.run](const ConsoleCall& call) { return run(panel, call); });
}

}  // namespace meta
