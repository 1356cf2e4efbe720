// Styles: every property an element can carry, written once in the field list below.
//
// `Style` holds optional values and is written fluently: Style().row().gap(8).padding({6, 14}).
// `ComputedStyle` holds the resolved value of every property for one element, after the
// stylesheet's rules, the element's own style and inheritance from its parent. Each property has
// a kind that says what a change to it costs: a new layout (L), a repaint (P), only new
// compositing values (C), or nothing visible by itself (N).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/overlay/style_types.h"

namespace overlay {

enum class Display { Column, Row, Grid, None };
enum class Position { Flow, Absolute };
enum class Align { Auto, Start, Center, End, Stretch, Baseline };
enum class Justify { Start, Center, End, SpaceBetween };
enum class TextAlign { Left, Center, Right };

// X(kind, inherited, type, name, default)
#define OVERLAY_STYLE_FIELDS(X)                         \
  X(L, false, Display, display, Display::Column)        \
  X(L, false, Position, position, Position::Flow)       \
  X(L, false, Length, width, Length())                  \
  X(L, false, Length, height, Length())                 \
  X(L, false, float, minWidth, 0.0f)                    \
  X(L, false, float, maxWidth, kUnbounded)              \
  X(L, false, float, minHeight, 0.0f)                   \
  X(L, false, float, maxHeight, kUnbounded)             \
  X(L, false, float, aspectRatio, 0.0f)                 \
  X(L, false, Edges, padding, Edges())                  \
  X(L, false, Edges, margin, Edges())                   \
  X(L, false, float, borderWidth, 0.0f)                 \
  X(L, false, float, gap, 0.0f)                         \
  X(L, false, Align, alignItems, Align::Stretch)        \
  X(L, false, Align, alignSelf, Align::Auto)            \
  X(L, false, Justify, justify, Justify::Start)         \
  X(L, false, bool, wrap, false)                        \
  X(L, false, float, flex, 0.0f)                        \
  X(L, false, std::vector<Length>, columns, {})         \
  X(L, false, int, gridSpan, 1)                         \
  X(L, false, Length, top, Length())                    \
  X(L, false, Length, right, Length())                  \
  X(L, false, Length, bottom, Length())                 \
  X(L, false, Length, left, Length())                   \
  X(L, false, float, anchorX, 0.0f)                     \
  X(L, false, float, anchorY, 0.0f)                     \
  X(L, false, bool, scroll, false)                      \
  X(L, true, std::string, fontFamily, "Fredoka")        \
  X(L, true, float, fontSize, 16.0f)                    \
  X(L, true, int, fontWeight, 700)                      \
  X(L, true, float, letterSpacingEm, 0.0f)              \
  X(L, true, bool, uppercase, false)                    \
  X(L, true, bool, tabularNums, false)                  \
  X(L, true, float, lineHeight, 0.0f)                   \
  X(L, true, TextAlign, textAlign, TextAlign::Left)     \
  X(L, true, bool, textWrap, true)                      \
  X(P, false, Color, background, Color())               \
  X(P, false, std::vector<Gradient>, gradients, {})     \
  X(P, false, float, radius, 0.0f)                      \
  X(P, false, Color, borderColor, Color())              \
  X(P, false, bool, borderDashed, false)                \
  X(P, false, std::vector<Ring>, rings, {})             \
  X(P, false, std::vector<Shadow>, shadows, {})         \
  X(P, false, bool, clip, false)                        \
  X(P, true, Color, color, Color(1, 1, 1, 1))           \
  X(P, true, std::vector<Shadow>, textShadows, {})      \
  X(C, false, float, opacity, 1.0f)                     \
  X(C, false, float, scale, 1.0f)                       \
  X(C, false, float, translateX, 0.0f)                  \
  X(C, false, float, translateY, 0.0f)                  \
  X(N, true, bool, pointerEvents, true)                 \
  X(N, false, std::vector<Transition>, transitions, {}) \
  X(N, false, Animation, animation, Animation())        \
  X(N, false, bool, layer, false)

// The fields keep the order of the list above, which reads by topic, not by size.
struct ComputedStyle {  // NOLINT(clang-analyzer-optin.performance.Padding)
#define OVERLAY_COMPUTED_FIELD(kind, inherited, type, name, def) type name = def;
  OVERLAY_STYLE_FIELDS(OVERLAY_COMPUTED_FIELD)
#undef OVERLAY_COMPUTED_FIELD

  const Transition* transitionFor(Prop prop) const;
  // Elements that fade, move or scale by transition or animation are composited on their own.
  bool wantsLayer() const;
  bool hasTransform() const { return scale != 1.0f || translateX != 0.0f || translateY != 0.0f; }
};

// What a change between two computed styles requires.
struct StyleChange {
  bool layout = false, paint = false, composite = false;
  bool any() const { return layout || paint || composite; }
};
StyleChange diffStyles(const ComputedStyle& before, const ComputedStyle& after);

class Style {
 public:
  struct Values {
#define OVERLAY_OPTIONAL_FIELD(kind, inherited, type, name, def) std::optional<type> name;
    OVERLAY_STYLE_FIELDS(OVERLAY_OPTIONAL_FIELD)
#undef OVERLAY_OPTIONAL_FIELD
  };

#define OVERLAY_SETTER(kind, inherited, type, name, def) \
  Style& name(type v) {                                  \
    values.name = std::move(v);                          \
    return *this;                                        \
  }
  OVERLAY_STYLE_FIELDS(OVERLAY_SETTER)
#undef OVERLAY_SETTER

  // Shorthands for what screens write most.
  Style& row() { return display(Display::Row); }
  Style& column() { return display(Display::Column); }
  Style& grid(std::vector<Length> tracks) { return display(Display::Grid).columns(std::move(tracks)); }
  Style& hidden() { return display(Display::None); }
  Style& size(Length w, Length h) { return width(w).height(h); }
  Style& absolute() { return position(Position::Absolute); }
  Style& centred() { return alignItems(Align::Center).justify(Justify::Center).textAlign(TextAlign::Center); }
  Style& centreX() { return left(pct(50)).anchorX(0.5f); }
  Style& centreY() { return top(pct(50)).anchorY(0.5f); }
  Style& font(float px, int weight = 700) { return fontSize(px).fontWeight(weight); }
  Style& bg(Color c) { return background(c); }
  Style& gradient(Gradient g) { return gradients({std::move(g)}); }
  Style& ring(float w, Color c) { return rings({{w, c}}); }
  Style& border(float w, Color c) { return borderWidth(w).borderColor(c); }
  Style& dashedBorder(float w, Color c) { return border(w, c).borderDashed(true); }
  Style& shadow(Shadow s) { return shadows({s}); }
  Style& textShadow(Shadow s) { return textShadows({s}); }
  Style& transition(Prop p, float s, Easing e = Easing::ease()) { return transitions({{p, s, e}}); }
  Style& passThrough() { return pointerEvents(false); }

  // Applies every value this style sets on top of `out`.
  void applyTo(ComputedStyle& out) const;
  // Adds the values `other` sets, replacing ours.
  Style& merge(const Style& other);
  bool empty() const;

  Values values;
};

// The starting point of an element's computed style: defaults, with the inherited properties
// taken from the parent.
ComputedStyle inheritFrom(const ComputedStyle& parent);

}  // namespace overlay
