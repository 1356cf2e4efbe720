/*
 * Adds the party join card's rules to the shared stylesheet, with each seat starting from the
 * common tile style.
 */
#include "ui/screens/party_styles.h"

#include "ui/screens/card_styles.h"

namespace ui {

using overlay::Align;
using overlay::pct;
using overlay::Style;

void addPartyStyles(overlay::Stylesheet& sheet) {
  constexpr const char* kRing = "#ffffff33";
  sheet.add(".card.party", Style().maxWidth(640));
  sheet.add(".seats", Style().row().gap(8).margin({0, 0, 10, 0}).width(pct(100)));
  sheet.add(".card.party .kt .pic", Style().width(pct(70)));
  sheet.add(".seat", tileStyle().padding({8, 6}));
  // Adds to the `.seat` rule, so an open slot's element needs both classes.
  sheet.add(".seat.open", Style().bg("#0f142859").dashedBorder(2, kRing).opacity(0.8f));
  sheet.add(".seat .who", Style().font(22, 700));
  sheet.add(".seat .how", Style().font(12, 600).opacity(0.85f).margin({2, 0, 4, 0}));
  sheet.add(".seat .pic", Style().width(56).aspectRatio(1));
  sheet.add(".seat .row", Style().justify(overlay::Justify::Center).alignItems(Align::Center).margin({0, 0, 0, 0}));
  sheet.add(".seat .link", Style().padding({4, 8}));
  // The fixed height gives this line the same space with or without text.
  sheet.add(".kt .taken", Style().font(13, 700).height(16));
}

}  // namespace ui
