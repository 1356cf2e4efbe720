// The game on a French (AZERTY) keyboard: the keys where W, A, S and D sit on a US keyboard drive
// and steer, though they print Z, Q, S and D; the help card and the Controls tab name them as
// this keyboard prints them, and a key rebound there is kept by its position.
//
// The layout is the X server's own, switched with setxkbmap before the game starts, so the game
// reads it as on a player's desktop; the keys are pressed by the characters the layout prints.
// The test's X server gets its layout back afterwards.
#include <array>
#include <cstdio>
#include <memory>

#include "comforts_fixture.h"

namespace e2e {
namespace {

// The X server's layout and variant, as setxkbmap reports them.
std::string queried(const std::string& field) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(popen("setxkbmap -query 2>/dev/null", "r"), pclose);
  if (!out) return "";
  std::array<char, 256> line{};
  while (std::fgets(line.data(), line.size(), out.get())) {
    std::string text(line.data());
    if (text.rfind(field + ":", 0) != 0) continue;
    text = text.substr(field.size() + 1);
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
  }
  return "";
}

class FrenchKeyboardTest : public ComfortsTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    layout_ = queried("layout");
    variant_ = queried("variant");
    ASSERT_FALSE(layout_.empty()) << "needs setxkbmap (scripts/setup)";
    ASSERT_EQ(std::system("setxkbmap fr"), 0);
    switched_ = true;
    ASSERT_EQ(queried("layout"), "fr");
    keys_ = std::make_unique<X11Probe>();  // a new connection reads the new layout's keys
    ComfortsTest::SetUp();
  }

  void TearDown() override {
    game_.reset();
    if (!switched_) return;
    const std::string back = "setxkbmap " + layout_ + (variant_.empty() ? "" : " -variant " + variant_);
    EXPECT_EQ(std::system(back.c_str()), 0) << back;
  }

  // Presses the key that prints `keysym` on the French layout.
  void french(const std::string& keysym) {
    keys_->tapKey(keysym);
    std::this_thread::sleep_for(300ms);
  }

  std::string layout_, variant_;
  bool switched_ = false;
  std::unique_ptr<X11Probe> keys_;
};

TEST_F(FrenchKeyboardTest, TheWasdPositionsDriveAndTheTextsNameTheirCaps) {
  ASSERT_TRUE(focusOn([&] { french("Tab"); }, "data-act=how"));
  french("Return");
  EXPECT_NE(answer("meta where Drive: arrows or ZQSD."), "none") << "the help card names the caps of this keyboard";
  shot("help-azerty");
  french("Escape");
  ASSERT_TRUE(waitFor("focus", "data-act=how", 10s));

  // Each key, held in a race, gives its action: Z accelerates, S brakes, Q and D steer.
  ASSERT_TRUE(waitFor("start 0 trial", "starting track 0", 30s));
  ASSERT_TRUE(waitPhase("count"));
  answer("skip");
  ASSERT_TRUE(waitPhase("race"));
  struct Held {
    const char* keysym;
    const char* field;
    double value;
  };
  const Held held[] = {{"z", "throttle", 1.0}, {"s", "brake", 1.0}, {"q", "steer", -1.0}, {"d", "steer", 1.0}};
  for (const Held& h : held) {
    keys_->key(h.keysym, true);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(numberField(answer("input"), h.field), h.value) << "holding " << h.keysym;
    keys_->key(h.keysym, false);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(numberField(answer("input"), h.field), 0.0) << "letting go of " << h.keysym;
  }
  // Where A prints on this keyboard (the US Q position) steers nothing.
  keys_->key("a", true);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(numberField(answer("input"), "steer"), 0.0);
  keys_->key("a", false);
  answer("menu");
  ASSERT_TRUE(waitPhase("menu"));

  // Accelerate rebound to the key that prints W here (the US Z position): stored by its
  // position, shown as this keyboard prints it.
  ASSERT_TRUE(focusOn([&] { french("Tab"); }, "data-act=options"));
  french("Return");
  ASSERT_TRUE(focusOn([&] { french("Tab"); }, "data-tab=controls"));
  french("Return");
  ASSERT_TRUE(focusOn([&] { french("Tab"); }, "data-bind=keyboard data-arg=accelerate"));
  french("Return");
  french("w");
  EXPECT_TRUE(contains(answer("settings"), "\"accelerate\":[\"z\",\"w\"]")) << answer("settings");
  EXPECT_TRUE(contains(answer("focus"), "text=W")) << "the button shows the cap";
  ASSERT_TRUE(focusOn([&] { french("Tab"); }, "data-bind=keyboard data-arg=left"));
  french("Return");
  french("q");
  EXPECT_TRUE(contains(answer("settings"), "\"left\":[\"a\"")) << answer("settings");
  EXPECT_TRUE(contains(answer("focus"), "text=Q")) << "the US A position prints Q here";
  shot("options-controls-azerty");
}

}  // namespace
}  // namespace e2e
