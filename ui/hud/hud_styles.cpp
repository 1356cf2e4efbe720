/*
 * Fills a stylesheet with the look of the race overlay. The one public function adds the full-size
 * root layer and then calls a helper for each group of elements. Most groups pair a resting rule
 * with state rules such as .on, .show or .c1, which name only what changes; setting or removing a
 * class on an element switches its look, and the transitions in the resting rule smooth the
 * switch. The state rules therefore depend on the resting rule of the same element.
 */
#include "ui/hud/hud_styles.h"

#include <string>

namespace ui {

using overlay::Easing;
using overlay::glow;
using overlay::pct;
using overlay::Prop;
using overlay::Style;

namespace {

// Shared fade time, so that the parts using it come and go at one pace. The boost sign and the
// press of a pad button have shorter times of their own.
constexpr float kFade = 0.2f;

// Returns a new Style each time, so a caller can chain more settings onto it without touching the
// other layers.
Style layerCover() { return Style().absolute().left(0).top(0).width(pct(100)).height(pct(100)); }

// The .pill rule gives the common look and a top of 12 but no place across the window; the rule
// for each id adds left, right or centreX.
void addPills(overlay::Stylesheet& sheet) {
  sheet.add(".pill", Style()
                         .absolute()
                         .top(12)
                         .row()
                         .alignItems(overlay::Align::Baseline)
                         .radius(16)
                         .padding({6, 14})
                         .font(26)
                         .lineHeight(1.1f)
                         .textShadow({0, 2, 0, 0, "#00000059"})
                         .gradient(overlay::vgradient("#14182cd1", "#0a0c1ad1"))
                         .ring(2, "#ffd666b3")
                         .shadow({0, 6, 16, -6, "#00000099"})
                         .textWrap(false));
  sheet.add(".pill .cap", Style().font(12).letterSpacingEm(0.08f).opacity(0.75f).margin({0, 6, 0, 0}));
  sheet.add(".pill .of", Style().font(16).opacity(0.7f));
  sheet.add("#lap", Style().left(64));
  // A narrow window has no room for the lap beside the centred clock where it sits otherwise.
  sheet.add(std::string(".") + kNarrow + " #lap", Style().left(12));
  // Digits of equal width keep the centred clock from shifting as the time changes.
  sheet.add("#time", Style().centreX().tabularNums(true));
  // The top from .pill is set back to automatic because this pill hangs from the bottom; otherwise
  // it would be held at both ends.
  sheet.add("#spd", Style().top(overlay::autoLength()).right(12).bottom(16).font(30));
  // Makes room for the pause button, which takes up 12 + 44 = 56 from the right edge and so leaves
  // a gap of 8.
  sheet.add(".pausing #spd", Style().right(64));
  // The ghost raced against, under the clock: its name, then the gap at the last lap line.
  sheet.add("#ghost", Style().centreX().top(84).font(20).padding({4, 12}).ring(2, "#b7c4ffb3"));
  sheet.add("#ghost .gap", Style().tabularNums(true));
  // With neither .ahead nor .behind set, the gap keeps the colour of the rest of the pill.
  sheet.add("#ghost.ahead .gap", Style().color("#5cff8f"));
  sheet.add("#ghost.behind .gap", Style().color("#ff6b6b"));
  // Moves the speed to the top, away from the button row along the bottom. Both ends have to be
  // changed: top gets a value again and bottom is released.
  sheet.add(".padded #spd", Style().top(12).bottom(overlay::autoLength()).font(22));
}

void addPosition(overlay::Stylesheet& sheet) {
  sheet.add("#pos", Style()
                        .absolute()
                        .left(12)
                        .top(60)
                        .row()
                        .alignItems(overlay::Align::Baseline)
                        .font(54)
                        .lineHeight(1)
                        .color("#ffe27a")
                        .textShadows({{0, 4, 0, 0, "#00000066"}, glow(18, "#0000004d")})
                        .textWrap(false));
  // Aligned to the start of the row and not to the baseline like its neighbours, so the small text
  // sits raised beside the large number.
  sheet.add("#pos .suf", Style().font(22).margin({0, 0, 0, 2}).alignSelf(overlay::Align::Start));
  // White is set here because the parent's yellow would otherwise carry over.
  sheet.add("#pos .of", Style().font(20).color("#ffffff").opacity(0.8f).margin({0, 0, 0, 4}));
}

// The charge level is shown by one of the classes c1 to c3 on the bar. With none of them the bar
// fades out and its fill goes back to zero width.
void addCharge(overlay::Stylesheet& sheet) {
  // Hidden by opacity, because an element taken out of the layout could not fade.
  sheet.add("#charge", Style()
                           .absolute()
                           .centreX()
                           .top(66)
                           .size(120, 10)
                           .radius(6)
                           .bg("#00000066")
                           .opacity(0)
                           .transition(Prop::Opacity, kFade));
  sheet.add("#charge .fill", Style().height(pct(100)).width(pct(0)).radius(6).transitions(
                                 {{Prop::Width, kFade, Easing::ease()}, {Prop::Color, kFade, Easing::ease()}}));
  // One rule for the three levels keeps the bar fully visible while it steps from one to the next.
  sheet.add("#charge.c1, #charge.c2, #charge.c3", Style().opacity(1));
  // Widths are shares of the 120 wide bar: 33% is about 40, 66% about 79, and the last level fills
  // it.
  sheet.add("#charge.c1 .fill", Style().width(pct(33)).bg("#7fd3ff"));
  sheet.add("#charge.c2 .fill", Style().width(pct(66)).bg("#ffb02e"));
  sheet.add("#charge.c3 .fill", Style().width(pct(100)).bg("#ff5fd2").shadow(glow(10, "#ff5fd2")));
}

void addSigns(overlay::Stylesheet& sheet) {
  // The anchor puts the middle of the sign, not its top edge, at 40% of the height. Opacity and
  // scale take the same 0.15, so the sign finishes growing just as it becomes solid.
  sheet.add("#boost",
            Style()
                .absolute()
                .centreX()
                .top(pct(40))
                .anchorY(0.5f)
                .font(44)
                .color("#ffe27a")
                .textShadows({{0, 4, 0, 0, "#a2410b"}, glow(20, "#ffb428b3")})
                .opacity(0)
                .scale(0.6f)
                .textWrap(false)
                .transitions({{Prop::Opacity, 0.15f, Easing::ease()}, {Prop::Transform, 0.15f, Easing::ease()}}));
  sheet.add("#boost.on", Style().opacity(1).scale(1));
  sheet.add("#shield", Style()
                           .absolute()
                           .centreX()
                           .bottom(pct(30))
                           .font(40)
                           .textShadow(glow(10, "#6bd3ff"))
                           .opacity(0)
                           .textWrap(false)
                           .transition(Prop::Opacity, kFade));
  sheet.add("#shield.on", Style().opacity(1));
  // Clipping keeps the contents inside the rounded corners.
  sheet.add("#mini", Style()
                         .absolute()
                         .right(kMiniInset)
                         .top(60)
                         .size(kMiniSize, kMiniSize)
                         .bg("#0a0e1e73")
                         .radius(16)
                         .ring(2, "#ffffff2e")
                         .clip(true));
}

void addCount(overlay::Stylesheet& sheet) {
  // The second control value of the curve, 1.6, lies above 1, so the scale overshoots to roughly
  // 1.07 before it settles at 1. The fade takes 0.2 and the growth 0.25, so the text is already
  // solid during the bounce.
  sheet.add("#count", Style()
                          .absolute()
                          .centreX()
                          .top(pct(34))
                          .anchorY(0.5f)
                          .passThrough()
                          .font(110)
                          .color("#ffffff")
                          .textAlign(overlay::TextAlign::Center)
                          .textWrap(false)
                          .textShadows({{0, 6, 0, 0, "#00000059"}, glow(30, "#ffffff66")})
                          .opacity(0)
                          .scale(0.4f)
                          .transitions({{Prop::Opacity, kFade, Easing::ease()},
                                        {Prop::Transform, 0.25f, Easing::cubic(0.3f, 1.6f, 0.5f, 1.0f)}}));
  sheet.add("#count.show", Style().opacity(1).scale(1));
  // Changes only colour and size, 54 against 110, so it can be combined with .show.
  sheet.add("#count.small", Style().color("#ffe27a").font(54));
  // This layer covers everything, so it has to let pointer input through to what lies beneath it.
  sheet.add("#lines", layerCover().passThrough().opacity(0).transition(Prop::Opacity, kFade));
  // The animation belongs to the .on rule, so it applies only while that class is set.
  sheet.add("#lines.on", Style().opacity(1).animation({0.25f, Easing::lin(), 1.04f, 1.0f}));
}

void addButtons(overlay::Stylesheet& sheet) {
  // Common base of the buttons. Each one starts from its own copy, so settings chained for one
  // don't reach the next.
  const Style round = Style().centred().font(18).color("#ffffff").textWrap(false);
  // The distance of 120 clears the pad row below: its tallest button is 96 high and stands 14 from
  // the bottom, reaching 110.
  sheet.add("#item", Style(round)
                         .absolute()
                         .centreX()
                         .bottom(120)
                         .size(76, 76)
                         .radius(22)
                         .font(40)
                         .bg("#0f14288c")
                         .ring(3, "#ffffff4d"));
  sheet.add("#item.fine", Style().size(64, 64).bottom(24).font(32));
  // The flat fill is reset because the gradient is about 90% opaque, alpha e6, and the dark colour
  // beneath would dull it.
  sheet.add("#item.full", Style()
                              .bg(overlay::Color())
                              .gradient(overlay::vgradient("#ffd666e6", "#ff9628e6"))
                              .ring(3, "#ffffff")
                              .shadow(glow(20, "#ffbe3cb3"))
                              .animation({1.0f, Easing::easeInOut(), 1.08f, 1.0f}));
  // A radius of 22 is half of 44, which makes the button a circle.
  sheet.add(
      "#pause",
      Style(round).absolute().right(12).top(10).size(44, 44).radius(22).font(15).bg("#0f142899").ring(2, "#ffffff4d"));
  // Held at both sides, the row pushes its two groups into the corners, where thumbs reach them.
  // Aligning to the end puts buttons of different heights on one bottom line.
  sheet.add("#pad", Style()
                        .absolute()
                        .left(14)
                        .right(14)
                        .bottom(14)
                        .row()
                        .justify(overlay::Justify::SpaceBetween)
                        .alignItems(overlay::Align::End));
  sheet.add("#steer", Style().row().gap(14).alignItems(overlay::Align::End));
  sheet.add("#acts", Style().row().gap(12).alignItems(overlay::Align::End));
  // The radius of 48 is half of the largest button, 96, and more than half of the 78 and 64 ones,
  // so a single value rounds them all into circles.
  sheet.add(
      ".padbtn",
      Style(round).size(78, 78).radius(48).bg("#0f14288c").ring(3, "#ffffff59").transition(Prop::Transform, 0.08f));
  sheet.add("#left, #right", Style().font(30));
  sheet.add("#brake", Style().size(64, 64).font(13));
  // The flat fill is cleared here too, as this gradient lets about a quarter of what is behind it
  // through.
  sheet.add("#drift", Style().size(96, 96).bg(overlay::Color()).gradient(overlay::vgradient("#ff5fd2bf", "#9628c8bf")));
  // A pressed button shrinks by scale, from 78 to about 73, so its neighbours keep their places.
  // Only the transform has a transition; the ring changes at once.
  sheet.add(".padbtn.on", Style().scale(0.94f).ring(3, "#ffd666"));
}

}  // namespace

void addHudStyles(overlay::Stylesheet& sheet) {
  // The root spans the whole window and would otherwise take pointer input meant for what is under
  // it.
  sheet.add("#hud", layerCover().passThrough());
  addPills(sheet);
  addPosition(sheet);
  addCharge(sheet);
  addSigns(sheet);
  addCount(sheet);
  addButtons(sheet);
}

}  // namespace ui
