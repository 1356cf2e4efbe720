/*
 * Registers the style rules for the class names that options_card.cpp puts on its elements, with
 * the look common to the buttons kept in one helper.
 */
#include "ui/screens/options_styles.h"

namespace ui {

using overlay::Align;
using overlay::fr;
using overlay::pct;
using overlay::Style;

namespace {

constexpr const char* kRing = "#ffffff33";
constexpr const char* kGold = "#ffd23a";

// Returns a fresh Style each time, so a caller can add its own width without affecting the others.
Style control() {
  return Style().height(34).radius(10).centred().font(15).color("#ffffff").bg("#0f1428a6").ring(2, kRing);
}

}  // namespace

void addOptionsStyles(overlay::Stylesheet& sheet) {
  sheet.add(".card.options", Style().maxWidth(520).bg("#0a0e1ed9").radius(22).padding(18));
  sheet.add(".otabs .opt", Style().maxWidth(110));
  sheet.add(".orows", Style().gap(6).margin({0, 0, 12, 0}).width(pct(100)));
  // Four columns for the four children of a stepper: label, step button, value with bar, step
  // button. A switch has two children and a binding row three, so the rules below replace the
  // columns to match.
  sheet.add(".orow", Style()
                         .grid({fr(), 40, 150, 40})
                         .gap(8)
                         .alignItems(Align::Center)
                         .textAlign(overlay::TextAlign::Left)
                         .font(15, 600));
  sheet.add(".orow.tog", Style().grid({fr(), 150}));
  sheet.add(".orow.bind", Style().grid({fr(), 130, 130}).gap(6));
  sheet.add(".orow.ohead", Style().font(12, 600).opacity(0.7f));
  sheet.add(".orows .obind", control().width(pct(100)));
  sheet.add(".orows .obind.wait", Style().color("#5a3300").bg(kGold));
  sheet.add(".ostep", control().width(40));
  sheet.add(".oval", Style().alignItems(Align::Center).gap(4).font(15).tabularNums(true));
  // Clipping keeps the fill inside the bar's rounded ends.
  sheet.add(".obar", Style().width(pct(100)).height(6).radius(3).bg("#ffffff26").clip(true));
  sheet.add(".ofill", Style().height(pct(100)).radius(3).bg(kGold));
  sheet.add(".otog", control().width(pct(100)));
  sheet.add(".otog.on", Style().bg(overlay::Color()).gradient(overlay::vgradient("#5b6cff", "#3a2fd0")).ring(2, kGold));
  sheet.add(".options .ocol", Style().textAlign(overlay::TextAlign::Center));
}

}  // namespace ui
