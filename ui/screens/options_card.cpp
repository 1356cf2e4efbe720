/*
 * Builds the options card afresh from the settings and a view state, changing no setting and
 * keeping nothing between calls. optionsCard picks the body for the open tab, the tab builders
 * turn settings into rows, and the row helpers write each control's meaning into data attributes.
 * OptionsScreen reads those attributes back on a click and compares them with its own strings, so
 * a name changed here must change there too. After a change the whole card is built again rather
 * than patched.
 */
#include "ui/screens/options_card.h"

#include "ui/screens/menu_cards.h"

namespace ui {

using overlay::el;
using overlay::ElementPtr;

namespace {

// The first string of a pair travels through data-tab into OptionsView::tab and is compared again
// in optionsCard. An id renamed only here would still light its button, but the body would fall
// through to the Sound rows.
constexpr std::pair<const char*, const char*> kTabs[] = {
    {"sound", "Sound"}, {"picture", "Picture"}, {"play", "Play"}, {"controls", "Controls"}};

ElementPtr tabs(const std::string& shown) {
  auto row = el("div", {.cls = "seg otabs"});
  for (const auto& [id, name] : kTabs)
    row->append(el("button", {.cls = shown == id ? "opt on" : "opt", .text = name, .attrs = {{"data-tab", id}}}));
  return row;
}

// The opt string is what OptionsScreen::press matches on, and arg gives the direction, "-" or "+".
ElementPtr stepButton(const std::string& opt, const char* arg, const char* face) {
  return el("button", {.cls = "ostep", .text = face, .attrs = {{"data-opt", opt}, {"data-arg", arg}}});
}

// A value stepped down and up, with a bar for how far along its range it is.
ElementPtr stepper(const std::string& label, const std::string& opt, const std::string& value, float fraction) {
  auto bar = el("div", {.cls = "obar"},
                el("div", {.cls = "ofill", .style = overlay::Style().width(overlay::pct(100.0f * fraction))}));
  return el("div", {.cls = "orow"}, el("div", {.cls = "olabel", .text = label}), stepButton(opt, "-", "◀"),
            el("div", {.cls = "oval"}, el("div", {.text = value}), std::move(bar)), stepButton(opt, "+", "▶"));
}

// The bar shows the position between lo and hi, not the number itself: with a range of 50 to 150,
// a value of 100 gives (100 - 50) / (150 - 50) = 0.5, a half-full bar. hi must be greater than lo,
// since their difference is the divisor.
ElementPtr percent(const std::string& label, const std::string& opt, int value, int lo, int hi) {
  return stepper(label, opt, std::to_string(value) + " %",
                 static_cast<float>(value - lo) / static_cast<float>(hi - lo));
}

// The index counts from zero but the bar from one, so the first choice still shows some fill: of 4
// choices, index 0 fills a quarter and index 3 the whole bar.
ElementPtr choice(const std::string& label, const std::string& opt, const std::string& value, int index, int count) {
  return stepper(label, opt, value, static_cast<float>(index + 1) / static_cast<float>(count));
}

// One button without data-arg, because a press just flips the value and needs no direction.
ElementPtr toggle(const std::string& label, const std::string& opt, bool on) {
  return el("div", {.cls = "orow tog"}, el("div", {.cls = "olabel", .text = label}),
            el("button", {.cls = on ? "otog on" : "otog", .text = on ? "On" : "Off", .attrs = {{"data-opt", opt}}}));
}

ElementPtr soundTab(const race::GameSettings& s) {
  return el("div", {.cls = "orows"}, percent("Master volume", "master", s.masterVolume, 0, 100),
            percent("Effects", "effects", s.effectsVolume, 0, 100), percent("Music", "music", s.musicVolume, 0, 100));
}

// A cap of 0 stands for no limit, so it gets a word instead of "0 fps".
std::string capLabel(int cap) { return cap == 0 ? "Off" : std::to_string(cap) + " fps"; }

// Finds the cap's place in the table, which choice needs to draw its bar.
int capIndex(int cap) {
  int i = 0;
  for (int c : race::GameSettings::kFrameCaps) {
    if (c == cap) return i;
    ++i;
  }
  // A cap that is not in the table is drawn at the first position, while its label still shows the
  // real number.
  return 0;
}

// Fullscreen comes from the view because it is the window's state, not a field of the settings.
// The counts 4 and 3 must agree with the name tables below and with the counts
// OptionsScreen::press passes to stepChoice.
ElementPtr pictureTab(const race::GameSettings& s, const OptionsView& v) {
  constexpr int kCaps = static_cast<int>(std::size(race::GameSettings::kFrameCaps));
  return el(
      "div", {.cls = "orows"}, choice("Quality", "quality", qualityLabel(s.quality), static_cast<int>(s.quality), 4),
      toggle("Fullscreen", "fullscreen", v.fullscreen), toggle("Vertical sync", "vsync", s.vsync),
      choice("Frame cap", "framecap", capLabel(s.frameCap), capIndex(s.frameCap), kCaps),
      percent("Text size", "hudscale", s.hudScale, race::GameSettings::kMinHudScale, race::GameSettings::kMaxHudScale),
      choice("Reduced motion", "motion", motionLabel(s.motion), static_cast<int>(s.motion), 3));
}

ElementPtr playTab(const race::GameSettings& s) {
  return el("div", {.cls = "orows"}, choice("Camera", "camera", cameraLabel(s.camera), static_cast<int>(s.camera), 2),
            toggle("Auto-accelerate", "autoaccel", s.autoAccelerate),
            toggle("Steering assist", "steerassist", s.steeringAssist),
            percent("Stick dead zone", "deadzone", s.deadzone, 0, race::GameSettings::kMaxDeadzone),
            percent("Steering sensitivity", "sensitivity", s.sensitivity, race::GameSettings::kMinSensitivity,
                    race::GameSettings::kMaxSensitivity),
            toggle("Rumble", "rumble", s.rumble));
}

// The action is written as its name and turned back into an Action by race::actionNamed when the
// button is clicked. While waiting, the prompt replaces the face, which is then dropped.
ElementPtr bindButton(race::Device device, race::Action action, overlay::TextSpan face, bool waiting) {
  return el("button", {.cls = waiting ? "obind wait" : "obind",
                       .attrs = {{"data-bind", device == race::Device::keyboard ? "keyboard" : "pad"},
                                 {"data-arg", std::string(race::actionName(action))}},
                       .spans = {waiting ? overlay::TextSpan{"Press a key…", 0, {}} : std::move(face)}});
}

// Only the first binding is shown even when an action has several. With none in the list, the
// fixed control for that action stands in.
std::string firstBinding(const race::InputBindings& b, race::Device d, race::Action a) {
  const auto& list = b.of(d, a);
  return list.empty() ? std::string(race::InputBindings::fixed(d, a)) : list.front();
}

ElementPtr controlsTab(const race::GameSettings& s, const OptionsView& v) {
  auto rows = el("div", {.cls = "orows"});
  // The empty label cell fills the first column, so that the two headings land above the keyboard
  // and controller buttons.
  rows->append(el("div", {.cls = "orow bind ohead"}, el("div", {.cls = "olabel"}),
                  el("div", {.cls = "ocol", .text = "Keyboard"}), el("div", {.cls = "ocol", .text = "Controller"})));
  for (race::Action a : race::kActions) {
    // Device and action must both match, so at most one button on the card shows the prompt.
    auto waiting = [&](race::Device d) { return v.capturing && v.capturing->first == d && v.capturing->second == a; };
    const std::string key = firstBinding(s.bindings, race::Device::keyboard, a);
    const std::string pad = firstBinding(s.bindings, race::Device::pad, a);
    // Without a keyCap or padName callback the binding's raw name is shown, so the tab works
    // before the window has supplied either.
    rows->append(el(
        "div", {.cls = "orow bind"}, el("div", {.cls = "olabel", .text = actionLabel(a)}),
        bindButton(race::Device::keyboard, a, {v.keyCap ? v.keyCap(key) : key, 0, {}}, waiting(race::Device::keyboard)),
        bindButton(race::Device::pad, a, v.padName ? v.padName(pad) : overlay::TextSpan{pad, 0, {}},
                   waiting(race::Device::pad))));
  }
  return rows;
}

}  // namespace

// The enum's numeric value is the index here, so the names must keep the enum's order and a new
// value needs a name at the same place. There is no bounds check. The motion and action tables
// below follow the same rule.
std::string qualityLabel(race::QualityChoice q) {
  static const char* const kNames[] = {"Auto", "High", "Medium", "Low"};
  return kNames[static_cast<int>(q)];
}

std::string motionLabel(race::MotionChoice m) {
  static const char* const kNames[] = {"As the system", "Reduced", "Full"};
  return kNames[static_cast<int>(m)];
}

std::string cameraLabel(race::CameraView c) { return c == race::CameraView::chase ? "Chase" : "High"; }

std::string actionLabel(race::Action a) {
  static const char* const kNames[] = {"Accelerate", "Brake",    "Steer left", "Steer right",
                                       "Drift",      "Use item", "Pause"};
  return kNames[static_cast<int>(a)];
}

// An unknown tab name shows the Sound rows with no tab lit, since tabs compares the same string
// with its own ids.
ElementPtr optionsCard(const race::GameSettings& settings, const OptionsView& view) {
  ElementPtr body;
  if (view.tab == "picture")
    body = pictureTab(settings, view);
  else if (view.tab == "play")
    body = playTab(settings);
  else if (view.tab == "controls")
    body = controlsTab(settings, view);
  else
    body = soundTab(settings);
  auto card = el("div", {.cls = "card options"}, heading("Options"), tabs(view.tab), std::move(body));
  // Added after the rows and before Done, and only on the Controls tab, as the reset touches
  // nothing but the bindings.
  if (view.tab == "controls")
    card->append(el("button", {.cls = "link", .text = "Reset to defaults", .attrs = {{"data-opt", "resetbindings"}}}));
  card->append(goButton("Done", "back"));
  return card;
}

}  // namespace ui
