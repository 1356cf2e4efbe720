/*
 * Fills a stylesheet with the rules for the menu bar, the panel's box and views, the shop, the key
 * field, toasts, the notice and sharing. `addPanelStyles` is the one entry point: it adds the
 * defaults of the text field and the context menu, then runs one helper per area. Elements meet
 * these rules only through their class names and ids, so a name changed here must change where
 * views are built and where code looks elements up. States such as `active`, `on`, `done` or
 * `reached` are rules of their own that name just what differs from the base rule. No state is
 * kept here; the sheet passed in receives everything.
 */
#include "meta/panel/panel_styles.h"

#include "platform/overlay/context_menu.h"
#include "platform/overlay/text_field.h"

namespace meta {

using overlay::Align;
using overlay::Justify;
using overlay::pct;
using overlay::Prop;
using overlay::Style;

namespace {

// Serves as a fill too, for `.lm-mini.on` and the number of a reached tier. `.lm-btn.ready`, the
// translucent golds and the notice's spinner spell the same colour out themselves, so a change
// here does not reach them.
constexpr const char* kGoldBorder = "#ffd166";

// Returns a new Style on each call, so the panel and the notice can each chain their own settings
// onto it without affecting the other.
Style cover() { return Style().absolute().left(0).top(0).width(pct(100)).height(pct(100)); }

// Buttons, links, lines and headings every view uses.
void addControls(overlay::Stylesheet& sheet) {
  sheet.add(".lm-cta", Style()
                           .width(pct(100))
                           .height(50)
                           .margin({8, 0})
                           .radius(16)
                           .centred()
                           .gradient(overlay::vgradient("#ffe48a", "#e0a225"))
                           .color("#2a1a02")
                           .font(18, 700)
                           .shadow({0, 4, 0, 0, "#6b4708"}));
  // The pressed button moves down 2 px and its hard shadow shrinks from 4 to 2, so the lower edge
  // stays put: 0 + 4 before, 2 + 2 while pressed. Change both numbers together.
  sheet.add(".lm-cta.active", Style().translateY(2).shadow({0, 2, 0, 0, "#6b4708"}));
  sheet.add(".lm-mini", Style()
                            .row()
                            .gap(4)
                            .height(30)
                            .padding({0, 12})
                            .radius(10)
                            .centred()
                            .gradient(overlay::vgradient("#7ee0a8", "#2fa86a"))
                            .color("#052a16")
                            .font(13, 700));
  // The empty list removes the green gradient of `.lm-mini`; setting `bg` alone would leave that
  // gradient in place over the gold.
  sheet.add(".lm-mini.on", Style().gradients({}).bg(kGoldBorder).color("#2a1a02"));
  sheet.add(".lm-mini.active", Style().translateY(1));
  sheet.add(".lm-link", Style().centred().alignSelf(Align::Center).margin({6, 0, 0, 0}).padding({4, 8}));
  // The underline: a one-pixel shadow under the text's own box.
  sheet.add(".lm-link .lm-u", Style().color("#9fd8ff").font(14, 600).shadow({0, 1, 0, 0, "#9fd8ff"}));
  sheet.add(".lm-sub", Style().color("#aab4d8").font(14, 600).margin({6, 0, 10, 0}).lineHeight(1.35f));
  sheet.add(".lm-h", Style().font(16, 700).margin({12, 0, 6, 0}));
  sheet.add(".lm-small", Style().font(12, 600).opacity(0.9f));
  // Full opacity is named because it matters on an element that another rule dims, such as
  // `.lm-small` with its 0.9.
  sheet.add(".lm-muted", Style().color("#aab4d8").opacity(1));
  // Tabular digits share one width, so the pill keeps its size when the count changes without
  // gaining a digit. The radius is far larger than half the height, which gives round ends
  // whatever the height.
  sheet.add(".lm-gems", Style()
                            .row()
                            .alignItems(Align::Center)
                            .alignSelf(Align::Center)
                            .gap(5)
                            .padding({5, 10})
                            .radius(999)
                            .bg("#0000004d")
                            .color("#ffffff")
                            .font(15, 700)
                            .tabularNums(true));
  sheet.add(".lm-gem", Style().size(14, 14).translateY(1));
  sheet.add(".lm-coin", Style().size(14, 14));
  sheet.add(".lm-gift", Style().size(18, 14).translateY(1));
  sheet.add(".lm-bag", Style().size(18, 21));
  sheet.add(".lm-tick", Style().size(16, 12));
  // Clipping keeps the painted picture inside the rounded corners. Size and radius come from the
  // place: 56 px in a reward chip, 96 px on a shop card. A swatch used elsewhere needs a rule of
  // its own.
  sheet.add(".lm-swatch", Style().clip(true));
}

// The full-window layer, the box and its head.
void addFrame(overlay::Stylesheet& sheet) {
  // The layer the panel sits in lets pointers through to the game's screens; the panel itself
  // takes them, so that a click on its buttons never reaches the menu under it.
  sheet.add("#lm", cover()
                       .pointerEvents(true)
                       .alignItems(Align::Center)
                       .justify(Justify::Center)
                       .padding(12)
                       .bg("#05081299")
                       .scroll(true)
                       .textAlign(overlay::TextAlign::Left)
                       .color("#eef2ff"));
  // `#lm` covers the window and takes pointers, so a closed panel has to be hidden; merely
  // transparent, it would go on catching clicks meant for the game.
  sheet.add("#lm.lm-hidden", Style().hidden());
  // Full width up to a cap, inside the 12 px padding of `#lm`: a 400 px window leaves 376 px for
  // the box, while a 1000 px window stops it at 460. The box scrolls by itself when its content is
  // taller than the room it has.
  sheet.add(".lm-box", Style()
                           .width(pct(100))
                           .maxWidth(460)
                           .flex(0)
                           .padding(16)
                           .radius(22)
                           .border(2, "#ffffff1f")
                           .gradient(overlay::vgradient("#1c2440", "#131a30"))
                           .shadows({{0, 24, 60, 0, "#00000099"}, {0, 4, 12, 0, "#00000066"}})
                           .scroll(true)
                           .color("#eef2ff"));
  // Raises only the cap, so it tells only where there is room: in a 500 px window the wide box
  // gets 476 px against 460, and in a 1000 px window it gets 620.
  sheet.add(".lm-box.lm-wide", Style().maxWidth(620));
  sheet.add(".lm-head", Style().row().alignItems(Align::Center).gap(10).margin({0, 0, 6, 0}));
  // Takes all the width left over in the head's row, which pushes what follows it to the right
  // end.
  sheet.add(".lm-title", Style().flex(1).font(22, 700));
  sheet.add(".lm-x", Style().size(38, 38).radius(12).bg("#ffffff1a").centred().font(22, 600).color("#ffffff"));
  sheet.add(".lm-x.active", Style().bg("#ffffff33"));
}

// The bar in the game's main menu.
void addMenuBar(overlay::Stylesheet& sheet) {
  sheet.add(".lm-bar", Style()
                           .width(pct(100))
                           .gap(8)
                           .margin({4, 0, 10, 0})
                           .alignItems(Align::Stretch)
                           .textAlign(overlay::TextAlign::Left));
  sheet.add(".lm-season", Style()
                              .row()
                              .alignItems(Align::Center)
                              .gap(10)
                              .padding({8, 12})
                              .radius(18)
                              .border(2, "#ffffff2e")
                              .color("#ffffff")
                              .shadow({0, 4, 0, 0, "#0000004d"}));
  sheet.add(".lm-season.active", Style().translateY(2).shadow({0, 2, 0, 0, "#0000004d"}));
  // No general `.lm-emblem` rule exists; the bar sizes the emblem at 44 px and the season view's
  // hero at 88, so a new place must give its own size.
  sheet.add(".lm-season .lm-emblem", Style().size(44, 44).radius(12));
  sheet.add(".lm-season .lm-name", Style().font(17, 700));
  // Half the height as radius and a minimum width equal to the height make a circle for a single
  // digit. Longer numbers stretch it into a pill with 6 px at each side. The negative offsets let
  // it hang over the corner of its parent.
  sheet.add(".lm-badge", Style()
                             .absolute()
                             .top(-6)
                             .right(-6)
                             .height(22)
                             .minWidth(22)
                             .padding({0, 6})
                             .radius(11)
                             .bg("#ff4d5e")
                             .color("#ffffff")
                             .font(13, 700)
                             .centred());
  sheet.add(".lm-row", Style().row().gap(8).alignItems(Align::Center));
  sheet.add(".lm-btn", Style()
                           .row()
                           .alignItems(Align::Center)
                           .gap(7)
                           .height(40)
                           .padding({0, 12})
                           .radius(14)
                           .bg("#141a30bf")
                           .border(2, "#ffffff26")
                           .color("#ffffff")
                           .font(15, 600));
  sheet.add(".lm-btn.active", Style().translateY(1));
  // A shadow with no offset or blur and a 3 px spread draws a soft ring around the button. Being a
  // shadow, it takes no room, so neighbours do not shift when the button becomes ready.
  sheet.add(".lm-btn.ready", Style().borderColor("#ffd166").shadow({0, 0, 0, 3, "#ffd16640"}));
  // The radius of 4.5 is half of 9, which makes the dot round.
  sheet.add(".lm-dot", Style().absolute().top(-3).right(-3).size(9, 9).radius(4.5f).bg("#ff4d5e"));
}

// The daily and season views, and the reward chip they share.
void addViews(overlay::Stylesheet& sheet) {
  sheet.add(".lm-days",
            Style().grid({overlay::fr(), overlay::fr(), overlay::fr(), overlay::fr()}).gap(8).margin({4, 0, 8, 0}));
  // The transparent 2 px border holds the space that `.lm-day.now` later colours, so marking the
  // current day does not resize its cell.
  sheet.add(".lm-day",
            Style().centred().gap(4).padding({8, 4}).radius(14).bg("#ffffff0a").border(2, "#00000000").font(12, 600));
  // Takes two of the four columns: six ordinary cells and one big one fill exactly two rows.
  sheet.add(".lm-day.big", Style().gridSpan(2).bg("#ffd1661f"));
  sheet.add(".lm-day.done", Style().opacity(0.45f));
  sheet.add(".lm-day.now", Style().borderColor(kGoldBorder));
  sheet.add(".lm-chip", Style().row().alignItems(Align::Center).justify(Justify::Center).gap(4).font(15, 700));
  // A look stacks its swatch over its name, while gems and coins keep icon and amount side by
  // side.
  sheet.add(".lm-chip.look", Style().column().gap(3));
  sheet.add(".lm-chip .lm-swatch", Style().size(56, 56).radius(12));
  sheet.add(".lm-chip .lm-lookname", Style().font(11, 600).maxWidth(84).textAlign(overlay::TextAlign::Center));
  sheet.add(".lm-done", Style().color("#aab4d8").font(14, 600).textAlign(overlay::TextAlign::Center).margin({8, 0}));

  sheet.add(".lm-hero", Style().row().gap(14).alignItems(Align::Center).margin({4, 0, 10, 0}));
  sheet.add(".lm-hero .lm-emblem", Style().size(88, 88).radius(18));
  sheet.add(".lm-hero .lm-tag", Style().font(17, 700));
  sheet.add(".lm-heroinfo", Style().flex(1).gap(6));
  // Clipping keeps the fill within the rounded ends of the track, even when the fill is very
  // short.
  sheet.add(".lm-bar-track", Style().height(10).radius(5).bg("#00000059").clip(true));
  // Neither width nor colour is set here, so the element itself must bring both.
  sheet.add(".lm-bar-fill", Style().height(pct(100)).radius(5));
  sheet.add(".lm-tiers", Style().gap(6));
  // Header and rows take their columns from this one place so that they agree. The fixed columns
  // and three gaps use 30 + 56 + 18 = 104 px, and the two reward columns share the rest: with 424
  // px inside, each gets 160.
  const auto tierColumns = [] {
    return Style().grid({overlay::px(30), overlay::px(56), overlay::fr(), overlay::fr()}).gap(6);
  };
  sheet.add(".lm-tierhead", tierColumns().font(12, 600).color("#aab4d8").textAlign(overlay::TextAlign::Center));
  sheet.add(".lm-tier", tierColumns().alignItems(Align::Center).padding(4).radius(14).bg("#ffffff0a"));
  sheet.add(".lm-tier.reached", Style().bg("#ffffff17"));
  sheet.add(".lm-num", Style().size(28, 28).radius(14).bg("#ffffff1f").centred().font(13, 700));
  // Follows the class of the row, so marking a tier as reached recolours its number with no class
  // on the number itself.
  sheet.add(".lm-tier.reached .lm-num", Style().bg(kGoldBorder).color("#2a1a02"));
  sheet.add(".lm-pts", Style().font(12, 600).color("#aab4d8"));
  sheet.add(".lm-cell", Style().centred().gap(4).padding(6).radius(12).minHeight(64).bg("#00000033"));
  // Adds a translucent gradient and leaves the dark background of `.lm-cell` set, so the gold
  // shows as a tint over it.
  sheet.add(".lm-cell.gold", Style().gradient(overlay::vgradient("#ffd16629", "#e0a22514")));
  sheet.add(".lm-cell.claimed", Style().opacity(0.5f));
  sheet.add(".lm-next",
            Style().font(14, 600).color("#aab4d8").margin({10, 0, 0, 0}).textAlign(overlay::TextAlign::Center));
}

// The shop: tabs, cards and the key.
void addShop(overlay::Stylesheet& sheet) {
  sheet.add(".lm-tabs", Style().row().wrap(true).gap(6).margin({2, 0, 6, 0}));
  sheet.add(".lm-tab", Style()
                           .height(36)
                           .padding({0, 14})
                           .radius(12)
                           .bg("#ffffff0f")
                           .border(2, "#ffffff1f")
                           .centred()
                           .color("#ffffff")
                           .font(14, 600));
  sheet.add(".lm-tab.on", Style().bg("#ffd16626").borderColor(kGoldBorder));
  // Sets the spacing only. Unlike `.lm-days`, this sheet gives the grid no columns, so they have
  // to be set on the element.
  sheet.add(".lm-grid", Style().gap(8));
  // The border is transparent for the same reason as in `.lm-day`: `.lm-card.on` only recolours
  // it, and an equipped card keeps its size.
  sheet.add(".lm-card", Style().centred().gap(4).padding(8).radius(16).bg("#ffffff0f").border(2, "#00000000"));
  sheet.add(".lm-card.on", Style().borderColor(kGoldBorder));
  // The side equals `kCardSwatch` in MetaPanel; keep the two in step, so that the picture is
  // painted at the size it is shown.
  sheet.add(".lm-card .lm-swatch", Style().size(96, 96).radius(14));
  sheet.add(".lm-card .lm-cardname", Style().font(13, 700));
  sheet.add(".lm-card .lm-note", Style().font(11, 600).color("#aab4d8"));
  // As high as the 30 px `.lm-mini` button, so a card with a line of text in that place lines up
  // with one that has a button.
  sheet.add(".lm-reward", Style().font(12, 600).color("#aab4d8").height(30).centred());
  sheet.add(".lm-seg", Style().row().gap(6).margin({4, 0, 0, 0}));

  sheet.add(".lm-keybox", Style()
                              .centred()
                              .gap(8)
                              .padding(16)
                              .radius(16)
                              .bg("#ffffff0f")
                              .dashedBorder(1, "#ffe48a8c")
                              .margin({6, 0, 4, 0}));
  sheet.add(".lm-keylabel", Style().font(11, 600).uppercase(true).letterSpacingEm(0.08f).opacity(0.75f));
  sheet.add("#lm-keytext", Style().fontFamily("monospace").font(18, 700).letterSpacingEm(0.06f).color("#ffe48a"));
  // `selectKey` and the `selectkey` action add this class. It is a highlight drawn as a
  // background, not a text selection of the overlay's.
  sheet.add("#lm-keytext.selected", Style().bg("#3a6fd6").radius(4));
  sheet.add(".lm-keyrow", Style().row().gap(8).alignItems(Align::Center).margin({2, 0, 0, 0}));
  // `key` and `useKey` find the field by this id, so the name is more than a hook for styling.
  sheet.add("#lm-keyin", Style()
                             .flex(1)
                             .height(40)
                             .padding({0, 12})
                             .justify(Justify::Center)
                             .radius(12)
                             .bg("#00000040")
                             .border(1, "#ffffff40")
                             .fontFamily("monospace")
                             .font(14, 600)
                             .letterSpacingEm(0.04f)
                             .color("#ffffff"));
  sheet.add("#lm-keyin.focused", Style().ring(2, "#ffe48a"));
}

// Toasts, the notice and the share button.
void addServices(overlay::Stylesheet& sheet) {
  // The column lets pointers through, so toasts do not block what lies under them. Its width is 92
  // % up to 460 px: 368 px in a 400 px window, and the cap from 500 px on.
  sheet.add("#lm-toasts", Style().absolute().top(12).centreX().width(pct(92)).maxWidth(460).gap(6).passThrough());
  sheet.add(".lm-toast", Style()
                             .padding({10, 16})
                             .radius(14)
                             .bg("#0e1222f0")
                             .border(1.5f, "#ffffff26")
                             .color("#ffffff")
                             .font(14, 600)
                             .textAlign(overlay::TextAlign::Center)
                             .transitions({{Prop::Opacity, 0.4f}, {Prop::Transform, 0.4f}}));
  // Adding this class starts the 0.4 s fade and upward slide declared in `.lm-toast`. A toast must
  // stay in the tree that long for the movement to be seen in full.
  sheet.add(".lm-toast.out", Style().opacity(0).translateY(-8));
  // The notice hangs on the interface's root and not inside `#lm`, so it sets its own text colour
  // instead of inheriting the panel's.
  sheet.add("#lm-notice", cover().centred().gap(10).padding(20).bg("#050812d9").color("#ffffff"));
  // At 36 px the spinner's radius is 18 - 2 = 16, and its 4 px line reaches 2 px further, ending
  // exactly at the element's edge.
  sheet.add("#lm-notice .lm-spin", Style().size(36, 36));
  sheet.add("#lm-notice .lm-msg", Style().font(18, 700));
  sheet.add("#lm-notice .lm-safe", Style().font(14, 600).color("#aab4d8"));
  sheet.add(".lm-share", Style()
                             .row()
                             .width(pct(100))
                             .height(46)
                             .margin({2, 0})
                             .gap(8)
                             .centred()
                             .radius(16)
                             .bg("#25d36624")
                             .border(2, "#25d366")
                             .color("#eafff2")
                             .font(16, 700));
  sheet.add(".lm-share.active", Style().translateY(1));
  sheet.add(".lm-send", Style().size(18, 18));
  sheet.add(".lm-more", Style().row().wrap(true).justify(Justify::Center).gap(6).margin({8, 0, 0, 0}).opacity(0.8f));
  sheet.add(".lm-more .lm-game", Style().font(12, 600).padding({3, 8}).radius(999).bg("#ffffff14").color("#ffffff"));
}

}  // namespace

void addPanelStyles(overlay::Stylesheet& sheet) {
  // The widgets' defaults go in ahead of the panel's own rules, which keeps the panel's the later
  // ones wherever the order of rules counts.
  overlay::TextField::addDefaultStyles(sheet);
  overlay::ContextMenu::addDefaultStyles(
      sheet);  // the key field's right-click menu  // the key field's dimmed placeholder, caret and selection
  addControls(sheet);
  addFrame(sheet);
  addMenuBar(sheet);
  addViews(sheet);
  addShop(sheet);
  addServices(sheet);
}

}  // namespace meta
