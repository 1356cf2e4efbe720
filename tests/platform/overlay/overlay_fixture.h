// Shared set-up for overlay tests: one text engine with the interface font loaded, and an
// overlay of a given size driven by explicit times.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/overlay/build.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_engine.h"
#include "tests/support/package_fonts.h"

namespace overlay::testing {

inline std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine is costly to set up (fontconfig scans the system fonts), so tests share one.
inline TextEngine& sharedText() {
  static TextEngine engine;
  static const bool loaded = [] { return test_support::addPackageFonts(engine, SKIDLARK_FONT_DIR); }();
  EXPECT_TRUE(loaded) << "interface font missing";
  return engine;
}

class OverlayTest : public ::testing::Test {
 protected:
  Stylesheet sheet;
  std::unique_ptr<Overlay> ui;
  double now = 0;

  Overlay& make(float w = 400, float h = 300, float scale = 1) {
    ui = std::make_unique<Overlay>(sharedText(), sheet);
    ui->setViewport(w, h, scale);
    return *ui;
  }
  Element& add(ElementPtr e) { return ui->root().append(std::move(e)); }
  // One frame at time `t` seconds.
  void frame(double t) {
    now = t;
    ui->update(now);
    ui->paint();
  }
  void frame() { frame(now); }
};

}  // namespace overlay::testing
