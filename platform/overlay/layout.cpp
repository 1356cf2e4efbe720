/*
 * Computes a position and size for the boxes of an element tree in one recursive pass. layoutBox
 * is the centre: it settles the width and any height known in advance, hands the children to the
 * column, row or grid routine, which call layoutBox again for each child, then settles the final
 * height and places absolute children. Widths flow down from parent to child, and heights come
 * back up from content. Until the pass ends, positions are relative to the parent's border box;
 * absolutize then turns them into overlay coordinates. Heights use -1 for "not known yet".
 */
#include "platform/overlay/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/overlay/animator.h"
#include "platform/overlay/text_engine.h"

namespace overlay {

namespace {

// Width taken by padding and both borders, the difference between border box and content box:
// padding of 8 on each side and a border of 1 give 18.
float frameH(const ComputedStyle& s) { return s.padding.horizontal() + 2 * s.borderWidth; }
float frameV(const ComputedStyle& s) { return s.padding.vertical() + 2 * s.borderWidth; }
// The minimum is applied last, so it wins when the limits conflict: a minimum of 50 with a maximum
// of 40 gives 50.
float clampW(const ComputedStyle& s, float w) { return std::max(s.minWidth, std::min(w, s.maxWidth)); }
float clampH(const ComputedStyle& s, float h) { return std::max(s.minHeight, std::min(h, s.maxHeight)); }
Align alignOf(const Element& child, const ComputedStyle& parent) {
  return child.computed().alignSelf != Align::Auto ? child.computed().alignSelf : parent.alignItems;
}
// Distance to move an item into the free space along one axis. Stretch and Baseline fall to 0 here
// because the callers handle them. Negative free space gives a negative offset for Center and End,
// so an oversized item sticks out at the start.
float alignOffset(Align a, float free) {
  switch (a) {
    case Align::Center: return free / 2;
    case Align::End: return free;
    default: return 0;
  }
}

// Baseline of an element's first line of text, from its border-box top; -1 when it has none.
float firstBaseline(const Element& e) {
  const ComputedStyle& s = e.computed();
  if (!e.spans().empty()) return s.borderWidth + s.padding.top + e.baseline();
  for (const auto& c : e.children())
    if (inFlow(*c)) {
      // Depth first, so the first text in tree order decides. The child's y must still be relative
      // to its parent, so this works only before absolutize. Text with baseline 12 inside border 1
      // and padding 4 gives 17, and 25 for a parent that holds that child at y 8.
      const float b = firstBaseline(*c);
      if (b >= 0) return c->box().y + b;
    }
  return -1;
}

}  // namespace

bool shown(const Element& e) { return !e.hidden() && e.computed().display != Display::None; }
bool inFlow(const Element& e) { return shown(e) && e.computed().position == Position::Flow; }

void Layout::run(Element& root, float width, float height) {
  // The viewport height is forced on the root, so its own height style is not consulted and
  // percentage heights below it have something to resolve against.
  layoutBox(root, width, height, height);
  // No parent places the root, so its origin is set here before the offsets are added up from it.
  root.box_.x = root.box_.y = 0;
  for (const auto& c : root.children())
    if (shown(*c)) absolutize(*c, 0, 0);
}

float Layout::intrinsicWidth(Element& e) {
  const ComputedStyle& s = e.computed();
  // A pixel width is already a border-box width, so no frame is added. Percentages go on to the
  // content instead, as there is no containing width to resolve them against here.
  if (s.width.unit == Length::Unit::Px) return clampW(s, s.width.value);
  float content = 0;
  if (!e.spans().empty()) {
    content = text_.measure(e, e.text_, -1).width;
  } else if (e.image() && e.children().empty()) {
    const float iw = static_cast<float>(e.image()->width()), ih = static_cast<float>(e.image()->height());
    // With a pixel height the width follows the image's proportions: a 200 × 100 image at height
    // 50 wants 100. The check on ih avoids dividing by zero.
    content = s.height.unit == Length::Unit::Px && ih > 0 ? s.height.value * iw / ih : iw;
  } else {
    int n = 0;
    float sum = 0, widest = 0;
    for (const auto& c : e.children()) {
      if (!inFlow(*c)) continue;
      const float w = intrinsicWidth(*c) + c->computed().margin.horizontal();
      sum += w;
      widest = std::max(widest, w);
      ++n;
    }
    if (s.display == Display::Row)
      content = sum + s.gap * std::max(0, n - 1);
    else if (s.display == Display::Grid) {
      const std::size_t cols = std::max<std::size_t>(1, s.columns.size());
      float fixed = 0;
      // Columns without a pixel width are each counted as wide as the widest child. Columns of
      // 100px and 1fr with a widest child of 60 and a gap of 10 want 170.
      for (const Length& t : s.columns) fixed += t.unit == Length::Unit::Px ? t.value : widest;
      content = fixed + s.gap * static_cast<float>(cols - 1);
    } else
      content = widest;
  }
  return clampW(s, content + frameH(s));
}

// Picks a child's border-box width: its own style first, then the whole space when stretched, else
// its intrinsic width capped by the space. With 300 available and margins of 20, a stretched child
// gets 280 and one wanting 120 gets 120. Percentages resolve against `containing`, not against
// what is left. Negative results become 0 before the size limits apply, and the width the animator
// returns is the one used.
float Layout::widthFor(Element& child, float available, float containing, bool stretch) {
  const ComputedStyle& s = child.computed();
  const float margins = s.margin.horizontal();
  float w;
  if (!s.width.isAuto() && s.width.unit != Length::Unit::Fr)
    w = s.width.resolve(containing, 0);
  else if (stretch)
    w = available - margins;
  else
    w = std::min(intrinsicWidth(child), available - margins);
  return animator_.layoutWidth(child, clampW(s, std::max(0.0f, w)));
}

float Layout::leafHeight(Element& e, float contentW) {
  if (!e.spans().empty()) {
    const TextMetrics m = text_.measure(e, e.text_, contentW);
    // Kept on the element because firstBaseline reads it when a row aligns its items by baseline.
    e.baseline_ = m.baseline;
    return m.height;
  }
  if (e.image()) {
    const float iw = static_cast<float>(e.image()->width()), ih = static_cast<float>(e.image()->height());
    // Keeps the image's proportions at the given width: 200 × 100 shown 150 wide is 75 high. An
    // image without width gets no height.
    return iw > 0 ? contentW * ih / iw : 0;
  }
  return 0;
}

void Layout::layoutBox(Element& e, float width, float containingHeight, float forcedHeight) {
  const ComputedStyle& s = e.computed();
  e.box_.w = width;
  const float contentW = std::max(0.0f, width - frameH(s));
  // A definite height is known before the children when given in pixels, by aspect or forced.
  float definite = forcedHeight;
  // A percentage of an unknown height is skipped here, so such an element takes its height from
  // the aspect ratio or from its content.
  if (definite < 0 && !s.height.isAuto() && (s.height.unit == Length::Unit::Px || containingHeight >= 0))
    definite = s.height.resolve(containingHeight, 0);
  if (definite < 0 && s.aspectRatio > 0) definite = width / s.aspectRatio;
  if (definite >= 0) definite = clampH(s, definite);
  e.box_.h = definite;  // read by children resolving percentages

  float contentH = 0;
  bool hasFlowChildren = false;
  for (const auto& c : e.children()) hasFlowChildren = hasFlowChildren || inFlow(*c);
  // Text and images count only when no child takes part in the flow; absolute children alone do
  // not stop an element from being sized as a leaf.
  if (!hasFlowChildren)
    contentH = leafHeight(e, contentW);
  else if (s.display == Display::Row)
    layoutRow(e, contentW, contentH);
  else if (s.display == Display::Grid)
    layoutGrid(e, contentW, contentH);
  else
    layoutColumn(e, contentW, contentH);

  e.box_.h = definite >= 0 ? definite : clampH(s, contentH + frameV(s));
  // layoutColumn leaves out the top frame because the free space is known only once the height is
  // final. Rows and grids include the top frame themselves and must not be shifted again.
  if (s.display == Display::Column && hasFlowChildren) positionVertically(e, contentH);
  if (s.scroll) {
    // Content taller than the box moves up by the scroll offset, kept within what overflows.
    e.maxScrollY_ = std::max(0.0f, contentH + frameV(s) - e.box_.h);
    e.scrollY_ = std::clamp(e.scrollY_, 0.0f, e.maxScrollY_);
    for (const auto& c : e.children())
      if (inFlow(*c)) c->box_.y -= e.scrollY_;
  } else {
    e.scrollY_ = e.maxScrollY_ = 0;
  }
  // Text wraps and aligns within the final content width.
  if (!e.spans().empty() && s.textWrap) {
    const TextMetrics m = text_.measure(e, e.text_, contentW);
    e.baseline_ = m.baseline;
  }
  // Comes last because it needs the final height of this box. It also runs after the scroll shift,
  // so absolute children stay put while the flow scrolls.
  layoutAbsolute(e);
}

void Layout::layoutColumn(Element& e, float contentW, float& contentH) {
  const ComputedStyle& s = e.computed();
  // Taken from the definite height layoutBox stored beforehand; -1 tells the children that their
  // percentage heights have no base.
  const float innerH = e.box_.h >= 0 ? e.box_.h - frameV(s) : -1;
  float y = 0;
  bool first = true;
  for (const auto& cp : e.children()) {
    Element& c = *cp;
    if (!inFlow(c)) continue;
    const ComputedStyle& cs = c.computed();
    const Align a = alignOf(c, s);
    const float w = widthFor(c, contentW, contentW, a == Align::Stretch);
    layoutBox(c, w, innerH);
    if (!first) y += s.gap;
    first = false;
    const float free = contentW - w - cs.margin.horizontal();
    c.box_.x = s.borderWidth + s.padding.left + cs.margin.left + (a == Align::Stretch ? 0 : alignOffset(a, free));
    c.box_.y = y + cs.margin.top;
    // Margins add up with the gap and do not collapse: a bottom margin of 4, a gap of 8 and a top
    // margin of 6 put 18 between two boxes.
    y += cs.margin.top + c.box_.h + cs.margin.bottom;
  }
  contentH = y;
}

void Layout::positionVertically(Element& e, float contentH) {
  const ComputedStyle& s = e.computed();
  const float free = e.box_.h - frameV(s) - contentH;
  float shift = s.padding.top + s.borderWidth;
  // Overflowing content stays at the top whatever the justification, so scrolling from offset 0
  // can reach its start.
  if (free > 0) {
    if (s.justify == Justify::Center)
      shift += free / 2;
    else if (s.justify == Justify::End)
      shift += free;
  }
  for (const auto& c : e.children())
    if (inFlow(*c)) c->box_.y += shift;
}

void Layout::layoutRow(Element& e, float contentW, float& contentH) {
  const ComputedStyle& s = e.computed();
  const float innerH = e.box_.h >= 0 ? e.box_.h - frameV(s) : -1;
  std::vector<Element*> items;
  for (const auto& c : e.children())
    if (inFlow(*c)) items.push_back(c.get());

  // Widths: fixed and fitted children first, then flexible ones share what is left.
  float used = s.gap * static_cast<float>(items.size() - 1), totalFlex = 0;
  for (Element* c : items) {
    if (c->computed().flex > 0 && c->computed().width.isAuto()) {
      totalFlex += c->computed().flex;
      // A flexible child reserves only its margins for now; its width waits until the others are
      // known.
      used += c->computed().margin.horizontal();
      continue;
    }
    c->box_.w = widthFor(*c, s.wrap ? contentW : std::max(0.0f, contentW - used), contentW, false);
    used += c->box_.w + c->computed().margin.horizontal();
  }
  // With a content width of 310, two gaps of 10 and a fixed child of 80, 210 is left; flex values
  // 1 and 2 get 70 and 140. Size limits apply after the split, and what they add or take is not
  // shared out again.
  const float share = std::max(0.0f, contentW - used);
  for (Element* c : items)
    if (c->computed().flex > 0 && c->computed().width.isAuto())
      c->box_.w = animator_.layoutWidth(*c, clampW(c->computed(), share * c->computed().flex / totalFlex));

  // Lines: one, or as many as wrapping needs.
  std::vector<std::vector<Element*>> lines(1);
  float lineW = 0;
  for (Element* c : items) {
    const float outer = c->box_.w + c->computed().margin.horizontal();
    // The small tolerance keeps rounding from wrapping an item that just fits. An empty line
    // accepts its first item even when that is too wide, so no line stays empty. At width 100 with
    // gap 10, two items of 45 fill a line and a third starts the next.
    if (s.wrap && !lines.back().empty() && lineW + s.gap + outer > contentW + 0.01f) {
      lines.emplace_back();
      lineW = 0;
    }
    lineW += (lines.back().empty() ? 0 : s.gap) + outer;
    lines.back().push_back(c);
  }

  float y = s.borderWidth + s.padding.top;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    auto& line = lines[li];
    float lineH = 0, maxAbove = 0, width = s.gap * static_cast<float>(line.size() - 1);
    for (Element* c : line) {
      // Must come before firstBaseline is asked, since baselines depend on where the item's own
      // children ended up. An item without text counts as having its baseline at its top edge.
      layoutBox(*c, c->box_.w, innerH);
      const ComputedStyle& cs = c->computed();
      lineH = std::max(lineH, c->box_.h + cs.margin.vertical());
      width += c->box_.w + cs.margin.horizontal();
      if (alignOf(*c, s) == Align::Baseline)
        maxAbove = std::max(maxAbove, cs.margin.top + std::max(0.0f, firstBaseline(*c)));
    }
    // Baseline-aligned children may push the line taller than the tallest child.
    for (Element* c : line)
      if (alignOf(*c, s) == Align::Baseline) {
        // Heights 26 and 30 with baselines 20 and 10 show why: the space above is 20, the second
        // item needs 20 below, and the line becomes 40 high.
        const float below =
            c->box_.h + c->computed().margin.vertical() - std::max(0.0f, firstBaseline(*c)) - c->computed().margin.top;
        lineH = std::max(lineH, maxAbove + below);
      }
    // A single line fills a known inner height, so alignment works over the whole box rather than
    // over the tallest item.
    if (lines.size() == 1 && innerH >= 0) lineH = std::max(lineH, innerH);
    const float free = contentW - width;
    float x = s.borderWidth + s.padding.left, extraGap = 0;
    if (s.justify == Justify::Center)
      x += free / 2;
    else if (s.justify == Justify::End)
      x += free;
    else if (s.justify == Justify::SpaceBetween && line.size() > 1)
      extraGap = free / static_cast<float>(line.size() - 1);
    for (Element* c : line) {
      const ComputedStyle& cs = c->computed();
      const Align a = alignOf(*c, s);
      float cy = 0;
      // A height or aspect ratio from the style wins over stretching. Only the box changes here;
      // the item's children keep the places they got from layoutBox.
      if (a == Align::Stretch && cs.height.isAuto() && cs.aspectRatio <= 0)
        c->box_.h = lineH - cs.margin.vertical();
      else if (a == Align::Baseline)
        cy = maxAbove - std::max(0.0f, firstBaseline(*c)) - cs.margin.top;
      else
        cy = alignOffset(a, lineH - c->box_.h - cs.margin.vertical());
      c->box_.x = x + cs.margin.left;
      c->box_.y = y + cy + cs.margin.top;
      x += c->box_.w + cs.margin.horizontal() + s.gap + extraGap;
    }
    y += lineH + (li + 1 < lines.size() ? s.gap : 0);
  }
  // Takes off the top frame that y started with, since layoutBox adds the whole vertical frame to
  // the content height.
  contentH = y - s.borderWidth - s.padding.top;
}

void Layout::layoutGrid(Element& e, float contentW, float& contentH) {
  const ComputedStyle& s = e.computed();
  const float innerH = e.box_.h >= 0 ? e.box_.h - frameV(s) : -1;
  // A grid without columns behaves as one column that takes the full width.
  std::vector<Length> tracks = s.columns.empty() ? std::vector<Length>{fr()} : s.columns;
  const std::size_t n = tracks.size();
  std::vector<Element*> items;
  for (const auto& c : e.children())
    if (inFlow(*c)) items.push_back(c.get());

  // Track widths: pixels and percentages as given, fitted tracks by their widest single-column
  // child, fractions share the rest.
  std::vector<float> widths(n, 0);
  float fixed = s.gap * static_cast<float>(n - 1), totalFr = 0;
  for (std::size_t t = 0; t < n; ++t) {
    if (tracks[t].unit == Length::Unit::Fr) {
      totalFr += tracks[t].value;
      continue;
    }
    if (tracks[t].isAuto()) {
      // Rows are not gathered yet, so the items are walked across the columns to find those that
      // start in this track. Spanning items are left out because their width belongs to several
      // tracks.
      std::size_t col = 0;
      for (Element* c : items) {
        const auto span = static_cast<std::size_t>(std::max(1, c->computed().gridSpan));
        if (col + span > n) col = 0;
        if (col == t && span == 1)
          widths[t] = std::max(widths[t], intrinsicWidth(*c) + c->computed().margin.horizontal());
        col = (col + span) % n;
      }
    } else
      widths[t] = tracks[t].resolve(contentW, 0);
    fixed += widths[t];
  }
  for (std::size_t t = 0; t < n; ++t)
    if (tracks[t].unit == Length::Unit::Fr) widths[t] = std::max(0.0f, contentW - fixed) * tracks[t].value / totalFr;

  float y = s.borderWidth + s.padding.top;
  std::size_t i = 0;
  bool firstRow = true;
  while (i < items.size()) {
    // Gather one row of cells.
    std::vector<std::pair<Element*, std::size_t>> row;  // element, first track
    std::size_t col = 0;
    while (i < items.size()) {
      // Capping the span at the number of columns lets the first item of a row always fit, which
      // keeps the outer loop moving. With three columns, spans 2, 2 and 1 give one row with an
      // empty last column and one full row; gaps are not filled later.
      const auto span = std::min(n, static_cast<std::size_t>(std::max(1, items[i]->computed().gridSpan)));
      if (col + span > n) break;
      row.emplace_back(items[i++], col);
      col += span;
    }
    float rowH = 0;
    for (auto& [c, t] : row) {
      const auto span = std::min(n, static_cast<std::size_t>(std::max(1, c->computed().gridSpan)));
      // A spanning cell also covers the gaps between its columns: two columns of 70 with a gap of
      // 10 make 150.
      float cellW = s.gap * static_cast<float>(span - 1);
      for (std::size_t k = t; k < t + span; ++k) cellW += widths[k];
      // Cells fill their columns' width; alignment is vertical only.
      const float w = widthFor(*c, cellW, cellW, true);
      layoutBox(*c, w, innerH);
      float x = s.borderWidth + s.padding.left;
      for (std::size_t k = 0; k < t; ++k) x += widths[k] + s.gap;
      c->box_.x = x + c->computed().margin.left;
      rowH = std::max(rowH, c->box_.h + c->computed().margin.vertical());
    }
    if (!firstRow) y += s.gap;
    firstRow = false;
    // A second pass, because alignment and stretching need the row height that the first one
    // collected.
    for (auto& [c, t] : row) {
      const ComputedStyle& cs = c->computed();
      const Align a = alignOf(*c, s);
      if (a == Align::Stretch && cs.height.isAuto() && cs.aspectRatio <= 0) c->box_.h = rowH - cs.margin.vertical();
      c->box_.y =
          y + cs.margin.top + (a == Align::Stretch ? 0 : alignOffset(a, rowH - c->box_.h - cs.margin.vertical()));
    }
    y += rowH;
  }
  contentH = y - s.borderWidth - s.padding.top;
}

void Layout::layoutAbsolute(Element& e) {
  const ComputedStyle& s = e.computed();
  // Offsets and percentages refer to the padding box, inside the borders, so the border is added
  // back when the position is stored.
  const float cbW = e.box_.w - 2 * s.borderWidth, cbH = e.box_.h - 2 * s.borderWidth;
  for (const auto& cp : e.children()) {
    Element& c = *cp;
    if (!shown(c) || c.computed().position != Position::Absolute) continue;
    const ComputedStyle& cs = c.computed();
    float w;
    if (!cs.width.isAuto())
      w = clampW(cs, cs.width.resolve(cbW, 0));
    else if (!cs.left.isAuto() && !cs.right.isAuto())
      w = clampW(cs, cbW - cs.left.resolve(cbW, 0) - cs.right.resolve(cbW, 0) - cs.margin.horizontal());
    else
      w = std::min(intrinsicWidth(c), cbW);
    w = animator_.layoutWidth(c, w);
    float forced = -1;
    // Opposite edges fix the height when none is set: top 10 and bottom 30 in a height of 200
    // force 160, less the margins.
    if (cs.height.isAuto() && !cs.top.isAuto() && !cs.bottom.isAuto())
      forced = clampH(cs, cbH - cs.top.resolve(cbH, 0) - cs.bottom.resolve(cbH, 0) - cs.margin.vertical());
    layoutBox(c, w, cbH, forced);
    const float h = c.box_.h;
    // With no offset on an axis the child sits at the corner of the parent's content box. When
    // both are given, left wins over right and top over bottom.
    float x = s.padding.left, y = s.padding.top;
    if (!cs.left.isAuto())
      x = cs.left.resolve(cbW, 0) - cs.anchorX * w + cs.margin.left;
    else if (!cs.right.isAuto())
      x = cbW - cs.right.resolve(cbW, 0) - w - cs.margin.right;
    if (!cs.top.isAuto())
      y = cs.top.resolve(cbH, 0) - cs.anchorY * h + cs.margin.top;
    else if (!cs.bottom.isAuto())
      y = cbH - cs.bottom.resolve(cbH, 0) - h - cs.margin.bottom;
    c.box_.x = s.borderWidth + x;
    c.box_.y = s.borderWidth + y;
  }
}

void Layout::absolutize(Element& e, float x, float y) {
  // The parent's box must be absolute before it is passed down. Offsets are added in place, so
  // this may run only once on freshly laid out boxes.
  e.box_.x += x;
  e.box_.y += y;
  for (const auto& c : e.children())
    if (shown(*c)) absolutize(*c, e.box_.x, e.box_.y);
}

}  // namespace overlay
