/*
 * Answers one debug console line with one piece of text by reading or driving a MetaPanel. The
 * first word has to be "meta", the second picks a branch, and whatever follows is that branch's
 * argument, kept whole. Branches are tried from top to bottom, and an unknown command, or one
 * whose argument fails the branch's condition, drops to the usage text at the end. The console
 * itself keeps nothing between calls but the panel reference, so effects live in the panel and its
 * store.
 */
#include "meta/panel/panel_console.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "meta/model/identity.h"
#include "meta/model/season_calendar.h"
#include "meta/panel/meta_panel.h"

namespace meta {

namespace {

constexpr const char* kUsage =
    "error meta commands: now <day key>, season, next, tiers, state, code, parse <text>, look <id>, looks, "
    "view, open <daily|season|shop>, close, give <gems>, points <n>, toasts, toast <text>, notice <text>, where "
    "<text>, "
    "button <action> [<argument>]";

std::string describe(const Reward& r) {
  switch (r.kind) {
    case RewardKind::gems: return "gems:" + std::to_string(r.amount);
    case RewardKind::coins: return "coins:" + std::to_string(r.amount);
    case RewardKind::item: return "item:" + r.item;
  }
  return "";
}

// The centre of the first shown element that `match` picks, in window pixels: where to click it.
// Laid out first, as a pointer press does: a screen built since the last frame has no place yet.
std::string centreOf(MetaPanel& p, const std::function<bool(const overlay::Element&)>& match) {
  overlay::Overlay& ui = p.deps().overlay;
  ui.update(p.deps().clock.monotonicMs() / 1000.0);
  // Hidden and empty boxes are left out, as they offer no place to click. Of several matches the
  // first in findAll's order wins.
  const auto hits = ui.root().findAll(
      [&](const overlay::Element& e) { return match(e) && !e.hidden() && e.box().w > 0 && e.box().h > 0; });
  if (hits.empty()) return "none";
  const overlay::Rect& b = hits.front()->box();
  // Boxes are in the overlay's units and the scale brings them to window pixels: x 100, width 50
  // and scale 2 give (100 + 25) * 2 = 250. Rounding comes last, so it happens once.
  const float s = ui.scale();
  return std::to_string(std::lround((b.x + b.w / 2) * s)) + " " + std::to_string(std::lround((b.y + b.h / 2) * s));
}

}  // namespace

std::optional<std::string> PanelConsole::execute(const std::string& line) {
  std::istringstream in(line);
  std::string word, command;
  in >> word;
  if (word != "meta") return std::nullopt;
  in >> command;
  std::string rest;
  // Skips the blanks after the command but keeps those inside the text, so a toast can have
  // several words. Without an argument `rest` stays empty, which the conditions below rely on.
  std::getline(in >> std::ws, rest);
  MetaPanel& p = panel_;
  platform::KeyValueStore* kv = p.deps().store;

  if (command == "now") return p.setNow(rest) ? "ok" : "error not a day key: " + rest;
  if (command == "season") {
    if (!p.season) return "none";
    const ActiveSeason& s = *p.season;
    return "id=" + s.id + " key=" + s.key + " start=" + s.start + " end=" + s.end + " days=" + std::to_string(s.days) +
           " daysLeft=" + std::to_string(s.daysLeft);
  }
  if (command == "next") {
    const auto next = nextEvent(p.file, p.now());
    return next ? next->season.id + " " + std::to_string(next->inDays) : "none";
  }
  if (command == "tiers") {
    if (p.track.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < p.track.size(); ++i) {
      const RewardTier& t = p.track[i];
      if (i) out += "; ";
      out +=
          std::to_string(t.pts) + " free=" + describe(t.free) + " gold=" + (t.premium ? describe(*t.premium) : "none");
    }
    return out;
  }
  if (command == "state") return p.store ? dumpJson(toJson(p.store->s)) : "none";
  if (command == "code") return kv ? playerCode(playerId(*kv)) : "none";
  if (command == "parse") return parsePlayerCode(rest).value_or("none");
  if (command == "look") {
    const Look* l = p.item(rest);
    if (!l) return "none";
    const Palette& c = l->palette;
    return "name=" + l->name + " slot=" + l->slot + " style=" + l->style + " palette=" + c.base + "," + c.deep + "," +
           c.light + "," + c.accent + "," + c.glow + " gems=" + (l->gems ? std::to_string(*l->gems) : "none");
  }
  if (command == "looks") return std::to_string(p.items.size());
  // The sub-view follows the tab name for the shop alone, as in "open shop key".
  if (command == "view") return p.isOpen() ? "open " + p.tab + (p.tab == "shop" ? " " + p.shopTab : "") : "hidden";
  if (command == "open" && (rest == "daily" || rest == "season" || rest == "shop")) {
    p.open(rest);
    return "ok";
  }
  if (command == "close") {
    p.close();
    return "ok";
  }
  if (command == "give" || command == "points") {
    long n = 0;
    // Reads the leading number of the argument. Text without one, a number too big for a long,
    // zero, a negative value and a panel without a store all get the usage error, before anything
    // is changed.
    if (!p.store || !(std::istringstream(rest) >> n) || n <= 0) return "error usage: meta " + command + " <n>";
    if (command == "give")
      p.store->give(Reward::ofGems(n));
    else
      p.points(static_cast<double>(n));
    return "ok";
  }
  if (command == "toasts") {
    std::string out;
    for (const std::string& t : p.toasts()) out += (out.empty() ? "" : " | ") + t;
    return out.empty() ? "none" : out;
  }
  if (command == "toast" && !rest.empty()) {
    p.toast(rest);
    return "ok";
  }
  if (command == "notice" && !rest.empty()) {
    p.notice(rest);
    return "ok";
  }
  if (command == "where" && !rest.empty())
    return centreOf(p, [&](const overlay::Element& e) { return e.text() == rest; });
  if (command == "button" && !rest.empty()) {
    std::istringstream words(rest);
    std::string action, arg;
    // Both are single words. With no second word the first shown button with that action is taken,
    // whatever its argument; "button claim 2:f" asks for one exact button.
    words >> action >> arg;
    return centreOf(p, [&](const overlay::Element& e) {
      return e.attr("data-lm") == action && (arg.empty() || e.attr("data-arg") == arg);
    });
  }
  return kUsage;
}

}  // namespace meta
