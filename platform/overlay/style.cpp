/*
 * Expands the one field list into code for every property: inheritFrom gives a starting style,
 * applyTo lays set values over it, and diffStyles sorts the differences between two results by
 * cost.
 */
#include "platform/overlay/style.h"

namespace overlay {

// The first entry with a positive duration wins. The pointer aims into `transitions`, so changing
// that vector can leave it dangling.
const Transition* ComputedStyle::transitionFor(Prop prop) const {
  for (const Transition& t : transitions)
    if (t.prop == prop && t.durationS > 0) return &t;
  return nullptr;
}

bool ComputedStyle::wantsLayer() const {
  return layer || animation.periodS > 0 || transitionFor(Prop::Opacity) || transitionFor(Prop::Transform);
}

StyleChange diffStyles(const ComputedStyle& before, const ComputedStyle& after) {
  StyleChange change;
  // These names must match the kinds in the field list, as the macro assigns to `kind` itself:
  // opacity going from 1 to 0.5 sets only C.
  bool L = false, P = false, C = false, N = false;
#define OVERLAY_DIFF(kind, inherited, type, name, def) \
  if (!(before.name == after.name)) (kind) = true;
  OVERLAY_STYLE_FIELDS(OVERLAY_DIFF)
#undef OVERLAY_DIFF
  (void)N;
  change.layout = L;
  change.paint = P;
  change.composite = C;
  return change;
}

void Style::applyTo(ComputedStyle& out) const {
#define OVERLAY_APPLY(kind, inherited, type, name, def) \
  if (values.name) out.name = *values.name;
  OVERLAY_STYLE_FIELDS(OVERLAY_APPLY)
#undef OVERLAY_APPLY
}

// Lists are replaced whole, not joined: merging one shadow over two leaves one.
Style& Style::merge(const Style& other) {
#define OVERLAY_MERGE(kind, inherited, type, name, def) \
  if (other.values.name) values.name = other.values.name;
  OVERLAY_STYLE_FIELDS(OVERLAY_MERGE)
#undef OVERLAY_MERGE
  return *this;
}

bool Style::empty() const {
  bool any = false;
#define OVERLAY_ANY(kind, inherited, type, name, def) any = any || values.name.has_value();
  OVERLAY_STYLE_FIELDS(OVERLAY_ANY)
#undef OVERLAY_ANY
  return !any;
}

ComputedStyle inheritFrom(const ComputedStyle& parent) {
  ComputedStyle out;
#define OVERLAY_INHERIT(kind, inherited, type, name, def) \
  if constexpr (inherited) out.name = parent.name;
  OVERLAY_STYLE_FIELDS(OVERLAY_INHERIT)
#undef OVERLAY_INHERIT
  return out;
}

}  // namespace overlay
