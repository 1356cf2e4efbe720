/*
 * Builds every menu card as a fresh element tree from the save, the records and the prompts passed
 * in, keeping nothing between calls. Buttons hold no handlers: each names its action or choice in
 * a data attribute such as `data-act` or `data-track`, for the click handling to read. The class
 * "on" marks the current choice as it stood when the card was built. The small row builders feed
 * the card builders, which pass a null child for a part that is left out.
 */
#include "ui/screens/menu_cards.h"

#include "platform/overlay/focus_ring.h"
#include "race/ghost_code.h"
#include "race/kart_table.h"
#include "race/target_ghosts.h"
#include "ui/hud/race_text.h"
#include "world/circuit_id.h"
#include "world/track.h"

namespace ui {

using overlay::el;
using overlay::ElementPtr;

namespace {

constexpr const char* kGold = "#ffd23a";

// Two runs with no space between them read as one word, its second half in gold.
ElementPtr title() { return el("h1", {.cls = "title", .spans = {{"skid", 0, {}}, {"lark", 0, kGold}}}); }

// The mark compares the saved kart id with each table entry, so a saved id that is not in the
// table leaves no kart marked. The same id picks the portrait and goes out in `data-kart`.
ElementPtr kartRow(const race::GameSave& save, Portraits& portraits) {
  auto row = el("div", {.cls = "karts"});
  const std::string chosen = save.kartId();
  for (const auto& entry : race::kKartTable) {
    const std::string id(entry.id);
    row->append(el("button", {.cls = id == chosen ? "kt on" : "kt", .attrs = {{"data-kart", id}}},
                   el("div", {.cls = "pic", .image = portraits.portrait(id)}),
                   el("div", {.cls = "name", .text = std::string(entry.name)})));
  }
  return row;
}

// The position in `kDifficulties` is both what the save's difficulty is compared with and what
// `data-diff` carries, so reordering that table changes which level a number means.
ElementPtr difficultyRow(const race::GameSave& save) {
  auto row = el("div", {.cls = "seg"});
  const int chosen = save.difficulty();
  for (std::size_t i = 0; i < race::kDifficulties.size(); ++i) {
    const bool on = static_cast<int>(i) == chosen;
    row->append(el("button", {.cls = on ? "opt on" : "opt",
                              .text = std::string(race::kDifficulties[i].name),
                              .attrs = {{"data-diff", std::to_string(i)}}}));
  }
  return row;
}

// The button has two lines, the mode's name and a smaller hint, both children of the one button
// that carries the action.
ElementPtr modeButton(const std::string& text, const std::string& second, const std::string& action) {
  return el("button", {.cls = "alt", .attrs = {{"data-act", action}}}, el("div", {.text = text}),
            el("div", {.cls = "small", .text = second}));
}

// A save without win or cup counts shows them as 0.
ElementPtr footer(const race::GameSave& save) {
  const std::string counts =
      countOf(save.wins.value_or(0), "win", "wins") + " · " + countOf(save.cups.value_or(0), "cup", "cups");
  return el("div", {.cls = "foot"}, el("span", {.text = counts}),
            linkButton(save.soundOn() ? "🔊 Sound on" : "🔇 Sound off", "sound"), linkButton("Options", "options"),
            linkButton("How to play", "how"));
}

// Normal, Reverse, Mirror, Mirror reverse: the way round the next race is driven.
ElementPtr variantRow(world::TrackVariant chosen) {
  auto row = el("div", {.cls = "seg ways"});
  for (world::TrackVariant v : world::kTrackVariants) {
    row->append(el("button", {.cls = v == chosen ? "opt on" : "opt",
                              .text = world::variantLabel(v),
                              .attrs = {{"data-variant", world::variantSlug(v)}}}));
  }
  return row;
}

// The best race time on a circuit the chosen way round: the normal direction's from the save.
std::optional<double> bestTime(const world::TrackDef& def, const race::GameSave& save,
                               const race::VariantSave& variants) {
  // Normal times sit in the save under the track's name; those of the other ways sit in the
  // variant save under the circuit id. The map and the key must switch together, or the lookup
  // misses or finds the wrong record.
  const world::TrackVariant v = variants.chosen();
  const auto& times = v == world::TrackVariant::normal ? save.best : variants.best;
  const auto best = times.find(v == world::TrackVariant::normal ? def.name : world::circuitId(def, v));
  if (best == times.end()) return std::nullopt;
  return best->second;
}

// `index` is the track's place in `trackDefs()`. It goes out in `data-track` and also forms the
// picture's class, `tp0` for the first, so the style rules for the pictures depend on that order.
ElementPtr trackButton(std::size_t index, const world::TrackDef& def, const race::GameSave& save,
                       const race::VariantSave& variants, int raceLaps, const race::TrialRecord* trials) {
  std::string name = def.name;
  if (trials) {
    // Medals are looked up by circuit id for every way round, the normal one included, unlike the
    // best times above.
    const std::string circuit = world::circuitId(def, variants.chosen());
    const race::Medal medal = race::medalTimesFor(circuit).reached(trials->bestOn(circuit));
    if (medal != race::Medal::none) name += std::string(" ") + race::medalIcon(medal);
  }
  // A best time replaces the night and lap hint. Without one, a night track shows "Night · "
  // before its lap count, and a day track the lap count alone.
  std::string line;
  if (const auto best = bestTime(def, save, variants)) {
    line = "Best " + formatTime(*best);
  } else {
    line = std::string(def.night ? "Night · " : "") + countOf(raceLaps, "lap", "laps");
  }
  return el("button", {.cls = "trk", .attrs = {{"data-track", std::to_string(index)}}},
            el("div", {.cls = "tp tp" + std::to_string(index)}), el("div", {.cls = "name", .text = name}),
            el("div", {.cls = "small", .text = line}));
}

// Whom a time trial runs against; the choice is kept in the trial record.
ElementPtr opponentRow(const race::TrialRecord& trials, bool online) {
  // The buttons appear in this order, and each sends its opponent's name in `data-ghost`.
  constexpr std::pair<race::Opponent, const char*> kChoices[] = {{race::Opponent::none, "No ghost"},
                                                                 {race::Opponent::best, "My best"},
                                                                 {race::Opponent::target, "Target"},
                                                                 {race::Opponent::friendGhost, "Friend"}};
  auto row = el("div", {.cls = "seg ghosts"});
  for (const auto& [opponent, label] : kChoices) {
    // "Friend" needs both a ghost code of the player's own, which is what `online` stands for
    // here, and a friend's code kept in the trial record.
    if (opponent == race::Opponent::friendGhost && !(online && trials.friendCode)) continue;
    row->append(el("button", {.cls = trials.opponentOr() == opponent ? "opt on" : "opt",
                              .text = label,
                              .attrs = {{"data-ghost", race::opponentName(opponent)}}}));
  }
  return row;
}

// The player's own ghost code to give friends, and a field for a friend's (the screen fills it
// with the friend raced).
ElementPtr friendRow(const std::string& myGhostCode) {
  // The field's id `ghost-code` is how other code finds it to fill it or read it. Completion and
  // spell checking are off because a code is not a word.
  return el("div", {.cls = "friends"}, el("div", {.cls = "small", .text = "Your ghost code " + myGhostCode}),
            el("div", {.cls = "friendrow"},
               el("div", {.id = "ghost-code", .attrs = {{"autocomplete", "off"}, {"spellcheck", "false"}}}),
               el("button", {.cls = "opt", .text = "Race a friend", .attrs = {{"data-act", "friendcode"}}})));
}

// The button a keyboard or pad player starts on.
ElementPtr startButton(ElementPtr button) {
  // Marks the button and hands the same element back, so it can wrap a button inside an `el` call.
  // The main menu marks "Race", the track choice its first track.
  button->setAttr(overlay::FocusRing::kStartAttr, "");
  return button;
}

// The label is bold and the space after it a plain run of its own. The text's runs are copied in
// as they are, so coloured buttons keep their look.
ElementPtr paragraph(const std::string& label, const Prompt& text) {
  Prompt spans = {{label, 700, {}}, {" ", 0, {}}};
  spans.insert(spans.end(), text.begin(), text.end());
  return el("p", {.cls = "para", .spans = std::move(spans)});
}

}  // namespace

ElementPtr heading(const std::string& text) { return el("h2", {.cls = "heading", .text = text}); }

// This differs from `linkButton` only in its class. In both, `action` lands in `data-act`, which
// MenuKeys also searches: Escape looks for "back", then, on a card that is not dimmed, for "menu".
// Changing those strings changes what Escape does.
ElementPtr goButton(const std::string& text, const std::string& action) {
  return el("button", {.cls = "go", .text = text, .attrs = {{"data-act", action}}});
}

ElementPtr linkButton(const std::string& text, const std::string& action) {
  return el("button", {.cls = "link", .text = text, .attrs = {{"data-act", action}}});
}

// `metaBar` is moved into the card and may be null. `mirrorCup` affects only the switch's label;
// the button sends the same action whether it is on or off.
ElementPtr mainMenuCard(const race::GameSave& save, Portraits& portraits, ElementPtr metaBar, bool mirrorCup,
                        bool quitLink) {
  return el("div", {.cls = "card main"}, title(), el("div", {.cls = "sub", .text = "Kart Racer"}), std::move(metaBar),
            kartRow(save, portraits), difficultyRow(save), startButton(goButton("Race", "pick")),
            el("div", {.cls = "row"}, modeButton("🏆 Grand Prix", "3 races, most points wins", "gp"),
               modeButton("⏱️ Time Trial", "Beat your best lap", "trialpick"),
               modeButton("👥 Party", "2 to 4 on one screen", "party")),
            footer(save),
            el("button", {.cls = "link cupway",
                          .text = mirrorCup ? "🪞 Mirror cup on" : "🪞 Mirror cup off",
                          .attrs = {{"data-act", "mirrorcup"}}}),
            quitLink ? el("button", {.cls = "link quit", .text = "Quit", .attrs = {{"data-act", "quit"}}}) : nullptr);
}

// `trials` may be null. When given it adds medals in race mode too, but the opponent and friend
// rows also need `trial`. An empty ghost code leaves out the friend row and the "Friend" choice.
ElementPtr trackPickCard(bool trial, const race::GameSave& save, const race::VariantSave& variants, int raceLaps,
                         const race::TrialRecord* trials, const std::string& myGhostCode) {
  auto grid = el("div", {.cls = "tracks"});
  const auto& defs = world::trackDefs();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    auto button = trackButton(i, defs[i], save, variants, raceLaps, trials);
    // The first track takes the starting focus. Only one side of the conditional runs, so the
    // button is moved once.
    grid->append(i == 0 ? startButton(std::move(button)) : std::move(button));
  }
  return el("div", {.cls = "card pick"}, heading(trial ? "Time Trial" : "Choose a track"),
            variantRow(variants.chosen()), std::move(grid),
            trial && trials ? opponentRow(*trials, !myGhostCode.empty()) : nullptr,
            trial && trials && !myGhostCode.empty() ? friendRow(myGhostCode) : nullptr, linkButton("← Back", "menu"));
}

// Uses freshly made bindings, no pad and no layout function, so it gives the touch wording for a
// coarse pointer and the default keyboard wording otherwise.
ElementPtr helpCard(bool coarse) { return helpCard(helpControls(coarse, race::InputBindings(), {}, {})); }

// The control's runs are spliced between plain words, not flattened to text, so a pad button stays
// bold and coloured. A drift prompt of "Shift" reads "hold Shift while turning."
ElementPtr helpCard(const HelpControls& controls) {
  auto words = [](std::string text) { return overlay::TextSpan{std::move(text), 0, {}}; };
  Prompt drift = {words("hold ")};
  drift.insert(drift.end(), controls.drift.begin(), controls.drift.end());
  drift.push_back(
      words(" while turning. Sparks go blue, then orange, then pink. Let go for a boost: pink is the biggest."));
  Prompt items = {words("drive through ? boxes. ")};
  items.insert(items.end(), controls.item.begin(), controls.item.end());
  items.push_back(words(
      " to use it: 🔥 nitro boost, 🛢️ oil slick behind you, 🚀 rocket at the kart ahead, 🛡️ shield."));
  return el("div", {.cls = "card how"}, heading("How to play"), paragraph("Drive:", controls.drive),
            paragraph("Drift:", drift), paragraph("Items:", items),
            paragraph("Boost pads:", {words("orange arrows on the road give a burst of speed.")}),
            goButton("Got it", "menu"));
}

// There are no buttons here, so the card offers the player nothing to press while the track loads.
ElementPtr loadingCard() { return el("div", {.cls = "card"}, el("div", {.cls = "loading", .text = "Loading track…"})); }

ElementPtr pauseCard(bool inCup, const std::vector<std::string>& reconnect) {
  std::string missing;
  // Each name gets its own possessive: "P2" and "P3" give "P2's and P3's", and the plural
  // "controllers" follows because there are two. An empty list leaves `missing` empty and drops
  // the paragraph.
  for (const std::string& name : reconnect) missing += (missing.empty() ? "" : " and ") + name + "'s";
  // "Keep racing" comes first so that the focus starts on the harmless choice. In a cup the last
  // link sends "quitask" and not "menu", so the points are not lost on one press.
  return el("div", {.cls = "card pause"}, heading("Paused"),
            missing.empty()
                ? nullptr
                : el("p", {.cls = "para",
                           .text = "🎮 Reconnect " + missing + (reconnect.size() > 1 ? " controllers" : " controller")}),
            goButton("Keep racing", "resume"), linkButton("Restart", "again"), linkButton("Options", "options"),
            linkButton("Quit to menu", inCup ? "quitask" : "menu"));
}

// The answer to "quitask". "Keep racing" again comes first and resumes the race, while "Quit the
// cup" sends "menu" directly, with no further question.
ElementPtr quitCupCard() {
  return el("div", {.cls = "card pause"}, heading("Quit the Grand Prix?"),
            el("p", {.cls = "para", .text = "The points of this cup will be lost."}), goButton("Keep racing", "resume"),
            linkButton("Quit the cup", "menu"));
}

}  // namespace ui
