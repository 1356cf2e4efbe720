/*
 * Turns the names that bindings use for keys and pad controls into the text a player sees. Both
 * lookups scan small constant tables from the top and fall back to the name they were given, so an
 * unlisted control still shows as itself. A pad control is first tried against the names the
 * families share, then against the one table its family selects. The colour travels with the text
 * and stays empty where the table gives none.
 */
#include "ui/screens/device_names.h"

#include <cctype>
#include <string_view>

namespace ui {

namespace {

struct Named {
  std::string_view name, shown;
};

constexpr Named kKeys[] = {{"ArrowUp", "↑"},   {"ArrowDown", "↓"}, {"ArrowLeft", "←"},  {"ArrowRight", "→"},
                           {"Space", "Space"}, {"Shift", "Shift"}, {"Control", "Ctrl"}, {"Enter", "Enter"},
                           {"Escape", "Esc"},  {"Alt", "Alt"},     {"Backspace", "⌫"},  {"Tab", "Tab"}};

// The controls every family names alike.
constexpr Named kCommon[] = {{"dpup", "D-pad ↑"},    {"dpdown", "D-pad ↓"},    {"dpleft", "D-pad ←"},
                             {"dpright", "D-pad →"}, {"stickleft", "Stick ←"}, {"stickright", "Stick →"},
                             {"stickup", "Stick ↑"}, {"stickdown", "Stick ↓"}};

// `control` is the name to look up, `shown` the text for it. An empty `colour` means the plain
// text colour.
struct FamilyButton {
  std::string_view control, shown, colour;
};

constexpr FamilyButton kXbox[] = {
    {"a", "A", "#5cb85c"}, {"b", "B", "#e5534b"}, {"x", "X", "#3d8fe0"}, {"y", "Y", "#f0c419"}, {"lb", "LB", ""},
    {"rb", "RB", ""},      {"lt", "LT", ""},      {"rt", "RT", ""},      {"start", "Menu", ""}, {"back", "View", ""}};
constexpr FamilyButton kPlayStation[] = {{"a", "✕", "#7fa7e8"}, {"b", "○", "#ec6a6a"}, {"x", "□", "#e78ad1"},
                                         {"y", "△", "#4fd1a5"}, {"lb", "L1", ""},      {"rb", "R1", ""},
                                         {"lt", "L2", ""},      {"rt", "R2", ""},      {"start", "Options", ""},
                                         {"back", "Create", ""}};
// Nintendo's layout has B at the bottom and A on the right, where the others have A and B.
constexpr FamilyButton kNintendo[] = {{"a", "B", ""},     {"b", "A", ""},   {"x", "Y", ""},   {"y", "X", ""},
                                      {"lb", "L", ""},    {"rb", "R", ""},  {"lt", "ZL", ""}, {"rt", "ZR", ""},
                                      {"start", "+", ""}, {"back", "−", ""}};
constexpr FamilyButton kOther[] = {{"a", "A", ""},         {"b", "B", ""},      {"x", "X", ""},   {"y", "Y", ""},
                                   {"lb", "LB", ""},       {"rb", "RB", ""},    {"lt", "LT", ""}, {"rt", "RT", ""},
                                   {"start", "Start", ""}, {"back", "Back", ""}};

// Null when the table lacks the control; otherwise a pointer into a constant table, so it stays
// valid after the call.
template <std::size_t N>
const FamilyButton* find(const FamilyButton (&table)[N], const std::string& control) {
  for (const FamilyButton& b : table)
    if (b.control == control) return &b;
  return nullptr;
}

}  // namespace

std::string keyLabel(const std::string& name, const KeyCapFn& cap) {
  for (const Named& k : kKeys)
    if (k.name == name) return std::string(k.shown);
  // Only one-character names reach `cap`; named keys were settled by the table above. With no
  // `cap`, "w" becomes "W".
  if (name.size() == 1) {
    if (cap) return cap(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
  }
  return name;
}

PadLabel padLabel(platform::PadFamily family, const std::string& control) {
  for (const Named& c : kCommon)
    if (c.name == control) return {std::string(c.shown), ""};
  const FamilyButton* b = nullptr;
  switch (family) {
    case platform::PadFamily::xbox: b = find(kXbox, control); break;
    case platform::PadFamily::playstation: b = find(kPlayStation, control); break;
    case platform::PadFamily::nintendo: b = find(kNintendo, control); break;
    case platform::PadFamily::other: b = find(kOther, control); break;
  }
  // The raw name is shown without a colour. On a Nintendo pad "a" is found and gives "B", while on
  // an Xbox pad it gives "A" with #5cb85c.
  if (!b) return {control, ""};
  return {std::string(b->shown), std::string(b->colour)};
}

}  // namespace ui
