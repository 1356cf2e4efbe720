/*
 * Fills the stylesheet with the looks of the menus, cards and splash. `addCardStyles` calls one
 * helper per group, and each helper adds rules whose selectors join ids, element classes and the
 * state classes set on the overlay root. `cover` and `tileStyle` return fresh styles that single
 * rules extend. A rule for a state, such as `.on` or `.active`, lists just what differs from the
 * plain element.
 */
#include "ui/screens/card_styles.h"

#include "ui/hud/hud_styles.h"

namespace ui {

using overlay::Align;
using overlay::Color;
using overlay::fr;
using overlay::glow;
using overlay::Justify;
using overlay::pct;
using overlay::Prop;
using overlay::Style;

namespace {

// The last two hex digits are the opacity: 33 is 51 of 255, or 20 percent white.
constexpr const char* kRing = "#ffffff33";
constexpr const char* kGold = "#ffd23a";
constexpr float kHudBand = 64;  // the HUD's top row (lap, clock) that a card stays below

// Fills its parent from the top left corner without taking part in the layout; the overlay and the
// splash both start from it.
Style cover() { return Style().absolute().left(0).top(0).width(pct(100)).height(pct(100)); }

void addOverlayClasses(overlay::Stylesheet& sheet) {
  // A card taller than the window scrolls (wheel, or the focus ring moving down it) rather than
  // running off the top; the top padding of a results card keeps it below the race clock.
  sheet.add("#ui",
            cover().alignItems(Align::Center).justify(Justify::End).padding({kHudBand, 16, 22, 16}).scroll(true));
  // Clear for the first 30 percent, then darkening to 75 percent opacity. Both stops have the same
  // base colour, so only the opacity changes along the way.
  sheet.add("#ui.menu", Style().gradient(overlay::linearGradient(180, {{0.3f, "#05081400"}, {1, "#050814bf"}})));
  // Takes away the menu's gradient for an even veil of 60 percent and centres the card, with 16
  // above it in place of the HUD's band.
  sheet.add("#ui.dim", Style().gradients({}).bg("#05081499").justify(Justify::Center).padding({16, 16, 22, 16}));
  sheet.add("#ui.hidden", Style().hidden());
  // While a card is up the race's passing texts (the count, its toasts, "BOOST!", the shield)
  // give way to it rather than show through its glass.
  sheet.add(std::string(".") + kCardUp + " #count, ." + kCardUp + " #boost, ." + kCardUp + " #shield",
            Style().opacity(0));
  // A card up during a race keeps between the HUD's side columns (position and minimap, speed),
  // which keep moving beside it; in a window too narrow for that the card takes the width and
  // those columns give way to it as the texts do. The clock's row stays clear above either way.
  const std::string hudUp = std::string(".") + kHudUp;
  // The side band is 10 + 120 + 10 = 140. A window 640 wide thus leaves 360 for the card, the
  // least width the HUD's constants allow before the window counts as narrow.
  const Style between = Style().padding({kHudBand, kHudSideBand, 22, kHudSideBand});
  // The dimmed overlay is named as well because its own rule sets a different padding; both must
  // keep clear of the clock and the columns.
  sheet.add(hudUp + " #ui, " + hudUp + " #ui.dim", between);
  // No space between the two classes: both must be on the same element, the overlay root.
  const std::string narrow = hudUp + "." + kNarrow;
  // Only the sides shrink back to 16. In a window 600 wide that leaves 568, enough for a card at
  // its full 440.
  sheet.add(narrow + " #ui, " + narrow + " #ui.dim", Style().padding({kHudBand, 16, 22, 16}));
  const std::string narrowCard = std::string(".") + kNarrow + "." + kCardUp;
  // Opacity only makes the columns invisible; their elements stay in place and go on being
  // refreshed.
  sheet.add(narrowCard + " #mini, " + narrowCard + " #spd, " + narrowCard + " #pos", Style().opacity(0));
  // Takes the width that the overlay's padding leaves, up to 440: between the HUD's columns a
  // window of 700 gives 420, one of 1000 gives 440.
  sheet.add(
      ".card",
      Style().width(pct(100)).maxWidth(440).alignItems(Align::Center).textAlign(overlay::TextAlign::Center).flex(0));
}

// The parts that cards are put together from: headings, the main button, links, rows of lesser
// buttons and the foot.
void addCardParts(overlay::Stylesheet& sheet) {
  sheet.add(".title", Style().font(58).lineHeight(1).textShadow({0, 5, 0, 0, "#00000059"}));
  sheet.add(".heading", Style().font(32).margin({0, 0, 12, 0}).textShadow({0, 3, 0, 0, "#0000004d"}));
  sheet.add(".sub", Style().font(14).uppercase(true).letterSpacingEm(0.3f).color(kGold).margin({2, 0, 6, 0}));
  sheet.add(".sub2", Style().opacity(0.85f).margin({0, 0, 10, 0}));
  // The first shadow has no blur and forms the button's solid lower edge, 5 deep; the second is
  // the soft one beneath it.
  sheet.add(".go", Style()
                       .width(pct(100))
                       .height(62)
                       .radius(18)
                       .centred()
                       .font(24)
                       .color("#5a3300")
                       .gradient(overlay::vgradient("#ffe680", "#ffb21a"))
                       .shadows({{0, 5, 0, 0, "#b86b00"}, {0, 10, 24, -8, "#00000099"}}));
  // Pressed, the face moves down 3 and the edge shrinks from 5 to 2, so the bottom of the button
  // stays where it was. Change these numbers together.
  sheet.add(".go.active", Style().translateY(3).shadows({{0, 2, 0, 0, "#b86b00"}}));
  sheet.add(".link", Style().font(17, 600).color("#ffffffd9").padding(12).centred());
  sheet.add(".row", Style().row().gap(8).margin({10, 0, 0, 0}).width(pct(100)));
  // The flex share lets the buttons of a row divide its width between them.
  sheet.add(".alt", Style()
                        .flex(1)
                        .radius(16)
                        .padding(10)
                        .centred()
                        .font(16)
                        .color("#ffffff")
                        .gradient(overlay::vgradient("#3c468cd9", "#1e2250d9"))
                        .ring(2, kRing)
                        .shadow({0, 6, 14, -6, "#00000099"}));
  sheet.add(".alt .small", Style().font(12, 600).opacity(0.75f).margin({2, 0, 0, 0}));
  sheet.add(".foot", Style()
                         .row()
                         .wrap(true)
                         .justify(Justify::Center)
                         .alignItems(Align::Center)
                         .gap(6)
                         .margin({6, 0, 0, 0})
                         .font(13)
                         .opacity(0.9f));
  sheet.add(".foot .link", Style().font(14, 600).padding({6, 8}));
  sheet.add(".card .quit", Style().absolute().top(0).right(0).font(14, 600).padding({6, 8}));
  // The cup's way round, in the other top corner: like the Quit link, it takes no room from the card.
  sheet.add(".card .cupway", Style().absolute().top(0).left(0).font(14, 600).padding({6, 8}));
}

// The pickers of a menu: kart tiles, segmented options, the ghost code with its friend rows, and
// track tiles.
void addChoices(overlay::Stylesheet& sheet) {
  sheet.add(".karts", Style().row().justify(Justify::Center).gap(8).margin({0, 0, 12, 0}).width(pct(100)));
  // Starts from the shared tile and caps its width. Five tiles of 80 with four gaps of 8 come to
  // 432, which still fits a card of 440.
  sheet.add(".kt", tileStyle().maxWidth(80).padding({6, 4}));
  sheet.add(".kt .pic", Style().width(pct(100)).aspectRatio(1));
  sheet.add(".kt.on", Style().ring(3, kGold).shadow(glow(14, "#ffd23a80")));
  sheet.add(".seg", Style().row().justify(Justify::Center).gap(6).margin({0, 0, 12, 0}).width(pct(100)));
  // One rule serves both kinds of row. In a card of 440, three options would get about 142 each,
  // so the cap of 120 holds and the row centres them; four get 105.5 and fill it.
  sheet.add(".seg .opt, .friendrow .opt", Style()
                                              .flex(1)
                                              .maxWidth(120)
                                              .height(38)
                                              .radius(12)
                                              .centred()
                                              .font(15)
                                              .color("#ffffff")
                                              .bg("#0f1428a6")
                                              .ring(2, kRing));
  // The flat background is reset because the chosen option is painted by the gradient instead.
  sheet.add(".seg .opt.on", Style().bg(Color()).gradient(overlay::vgradient("#5b6cff", "#3a2fd0")).ring(2, kGold));
  sheet.add(".seg.ghosts", Style().margin({4, 0, 12, 0}));
  sheet.add(".friends", Style().alignItems(Align::Center).gap(6).margin({0, 0, 12, 0}));
  sheet.add(".friendrow", Style().row().gap(8).alignItems(Align::Center));
  // A monospace font gives each character of the code the same width in the fixed field.
  sheet.add("#ghost-code", Style()
                               .width(210)
                               .height(36)
                               .padding({0, 12})
                               .justify(Justify::Center)
                               .radius(12)
                               .bg("#00000040")
                               .border(1, "#ffffff40")
                               .fontFamily("monospace")
                               .font(14, 600)
                               .color("#ffffff"));
  sheet.add("#ghost-code.focused", Style().ring(2, kGold));
  // Three equal columns: in a card of 440 the two gaps take 16 and each tile gets about 141.
  sheet.add(".tracks", Style().grid({fr(), fr(), fr()}).gap(8).margin({0, 0, 8, 0}).width(pct(100)));
  sheet.add(".trk", Style()
                        .opacity(0.85f)
                        .alignItems(Align::Center)
                        .textAlign(overlay::TextAlign::Center)
                        .gap(4)
                        .padding({8, 6, 10, 6})
                        .radius(16)
                        .font(14)
                        .color("#ffffff")
                        .bg("#0f1428bf")
                        .ring(2, kRing));
  sheet.add(".trk .small", Style().font(11, 600).opacity(0.75f));
  // The height follows from the width at 4:3, so a picture 120 wide is 90 high; clipping keeps the
  // painted content inside the rounded corners.
  sheet.add(".tp", Style().width(pct(100)).aspectRatio(4.0f / 3.0f).radius(12).clip(true));
  // Two stops at the same place, 45 percent, make a hard horizon between sky and ground instead of
  // a blend.
  sheet.add(".tp0", Style().gradient(overlay::linearGradient(
                        180, {{0, "#6fc3ff"}, {0.45f, "#6fc3ff"}, {0.45f, "#5aa83a"}, {1, "#5aa83a"}})));
  // The sky blends between 25 and 45 percent, then meets the ground at the same hard horizon.
  sheet.add(".tp1",
            Style().gradient(overlay::linearGradient(
                180, {{0, "#ff8a5c"}, {0.25f, "#ff8a5c"}, {0.45f, "#ffd9a0"}, {0.45f, "#9a9a3e"}, {1, "#9a9a3e"}})));
  // A small white disc over a dark sky. It fades out between 4 and 5 percent, which gives it a
  // smooth edge. The linear gradient is opaque, so the disc has to lie over it.
  sheet.add(
      ".tp2",
      Style().gradients(
          {overlay::radialGradient(0.75f, 0.2f, {{0, "#ffffff"}, {0.04f, "#ffffff"}, {0.05f, "#ffffff00"}}),
           overlay::linearGradient(180, {{0, "#0b1030"}, {0.45f, "#0b1030"}, {0.45f, "#2f5a3a"}, {1, "#2f5a3a"}})}));
  sheet.add(".loading", Style().font(22).margin({30, 0}));
}

void addHelp(overlay::Stylesheet& sheet) {
  // Used together with `.card`, whose centring it undoes so that longer text reads from the left.
  sheet.add(".card.how", Style()
                             .alignItems(Align::Stretch)
                             .textAlign(overlay::TextAlign::Left)
                             .margin({10, 0, 0, 0})
                             .bg("#0a0e1ed9")
                             .radius(22)
                             .padding(18));
  // Headings are centred again, against the left alignment set just above.
  sheet.add(".how .heading", Style().textAlign(overlay::TextAlign::Center));
  sheet.add(".how .para", Style().font(14, 600).opacity(0.8f).lineHeight(1.45f).margin({0, 0, 8, 0}));
}

void addResults(overlay::Stylesheet& sheet) {
  // Digits of equal width keep times from shifting sideways and let them line up from row to row;
  // the other time texts below do the same.
  sheet.add(".big", Style().font(52).tabularNums(true).margin({4, 0, 8, 0}));
  sheet.add(".laps", Style().row().wrap(true).justify(Justify::Center).gap(8).margin({0, 0, 14, 0}));
  sheet.add(".chip", Style().alignItems(Align::Center).bg("#0f1428a6").radius(12).padding({6, 12}));
  sheet.add(".chip .cap", Style().font(13, 600));
  sheet.add(".chip .t", Style().font(18).tabularNums(true));
  sheet.add(".chip.fast .t", Style().color("#5cff8f"));
  // The time trial's medal: the one held, then the next to chase.
  sheet.add(".medals",
            Style().row().wrap(true).justify(Justify::Center).alignItems(Align::Center).gap(10).margin({0, 0, 14, 0}));
  sheet.add(".medals .medal", Style().font(20, 700).color("#ffe27a").bg("#3c320abf").radius(12).padding({5, 12}));
  sheet.add(".medals .medal.none", Style().color("#ffffff").bg("#0f1428a6"));
  sheet.add(".medals .next", Style().font(15).opacity(0.85f).tabularNums(true));
  sheet.add(".results", Style().gap(5).margin({0, 0, 12, 0}).width(pct(100)));
  // Five columns, filled by the row's children in order, so a row needs its parts in this
  // sequence. Of 440, padding takes 20, gaps 32 and the fixed columns 80, which leaves 308 for the
  // flexible column and the two sized by their content.
  sheet.add(".res", Style()
                        .grid({44, 36, fr(), overlay::autoLength(), overlay::autoLength()})
                        .gap(8)
                        .alignItems(Align::Center)
                        .textAlign(overlay::TextAlign::Left)
                        .bg("#0f1428b8")
                        .radius(12)
                        .padding({5, 10}));
  // A cup row has three columns and no picture column, so it must be built with three children.
  sheet.add(".res.cup", Style().grid({44, fr(), overlay::autoLength()}));
  sheet.add(".res.me", Style().bg("#3c320abf").ring(2, kGold));
  sheet.add(".res .place", Style().font(18).color("#ffe27a"));
  // Slightly smaller than its column of 36.
  sheet.add(".res .pic", Style().size(34, 34));
  sheet.add(".res .t", Style().opacity(0.85f).tabularNums(true));
  sheet.add(".res .pts", Style().color("#5cff8f").fontWeight(700));
}

void addSplash(overlay::Stylesheet& sheet) {
  // The transition belongs to the splash itself, so adding the class `out` is enough to start the
  // fade.
  sheet.add("#splash", cover()
                           .bg("#131824")
                           .alignItems(Align::Center)
                           .justify(Justify::Center)
                           .gap(18)
                           .transition(Prop::Opacity, 0.45f, overlay::Easing::ease()));
  // The faded splash still covers the whole window, so it must also let input through to what lies
  // below.
  sheet.add("#splash.out", Style().opacity(0).passThrough());
  sheet.add("#splash .logo", Style().width(pct(62)).maxWidth(340));
  sheet.add("#splash .by", Style().font(15).uppercase(true).letterSpacingEm(0.12f).color("#98a2b3"));
}

}  // namespace

// Returned by value, so a caller can chain its own changes, as `.kt` does, without affecting other
// tiles.
Style tileStyle() {
  return Style()
      .flex(1)
      .radius(14)
      .alignItems(Align::Center)
      .textAlign(overlay::TextAlign::Center)
      .font(13, 600)
      .color("#ffffff")
      .bg("#0f1428a6")
      .ring(2, kRing);
}

// The base classes come first and the groups that refine them later: `.card.how` from `addHelp`
// builds on the `.card` of `addOverlayClasses`.
void addCardStyles(overlay::Stylesheet& sheet) {
  addOverlayClasses(sheet);
  addCardParts(sheet);
  addChoices(sheet);
  addHelp(sheet);
  addResults(sheet);
  addSplash(sheet);
}

}  // namespace ui
