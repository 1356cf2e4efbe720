// The way-round switch on the track card and the mirror cup on the main menu: what they show,
// that the choice drives the next race and stays, and that each way round shows its own best.
#include <gtest/gtest.h>

#include "presentation_rig.h"
#include "race/debug_handle.h"
#include "ui/hud/race_text.h"

namespace ui::testing {
namespace {

using overlay::Element;
using world::TrackVariant;

// The texts of the switch's options, the chosen one marked with a star.
std::vector<std::string> ways(Element& card) {
  std::vector<std::string> out;
  for (Element* e : card.findAll([](const Element& x) { return x.hasAttr("data-variant"); }))
    out.push_back(e->text() + (e->hasClass("on") ? "*" : ""));
  return out;
}

std::string trackLine(PresentationRig& rig, const std::string& name) {
  Element* tile = rig.find(name)->parent();
  return tile->children().back()->text();
}

TEST(VariantPick, TheSwitchDrivesTheNextRaceAndEachWayKeepsItsBest) {
  PresentationRig rig;
  rig.g().debug()->save().best["Sunny Circuit"] = 70.0;
  ASSERT_TRUE(rig.click("Race"));
  EXPECT_EQ(ways(*rig.card()), (std::vector<std::string>{"Normal*", "Reverse", "Mirror", "Mirror reverse"}));
  EXPECT_EQ(trackLine(rig, "Sunny Circuit"), "Best " + formatTime(70.0));

  ASSERT_TRUE(rig.click("Reverse"));
  EXPECT_EQ(ways(*rig.card()), (std::vector<std::string>{"Normal", "Reverse*", "Mirror", "Mirror reverse"}));
  EXPECT_EQ(rig.card()->findByClass("heading")->text(), "Choose a track") << "still choosing, in the same mode";
  EXPECT_EQ(trackLine(rig, "Sunny Circuit"), "3 laps") << "no record the other way round yet";

  rig.raceTrack("Sunny Circuit");
  EXPECT_EQ(rig.g().track()->variant, TrackVariant::reverse);
  const double best = rig.g().variantSave().best.at("sunny-circuit-reverse");
  EXPECT_EQ(rig.g().save().best.at("Sunny Circuit"), 70.0);
  EXPECT_NE(rig.find("Sunny Circuit · Reverse"), nullptr) << "the results name the way round";

  ASSERT_TRUE(rig.click("Menu"));
  ASSERT_TRUE(rig.click("Race"));
  EXPECT_EQ(ways(*rig.card())[1], "Reverse*") << "the choice stays";
  EXPECT_EQ(trackLine(rig, "Sunny Circuit"), "Best " + formatTime(best));
  ASSERT_TRUE(rig.click("Normal"));
  EXPECT_EQ(trackLine(rig, "Sunny Circuit"), "Best " + formatTime(70.0));
}

TEST(VariantPick, MirrorCupSwitchRacesTheCupReflected) {
  PresentationRig rig;
  ASSERT_TRUE(rig.click("🪞 Mirror cup off"));
  EXPECT_NE(rig.find("🪞 Mirror cup on"), nullptr);
  EXPECT_TRUE(rig.g().variantSave().mirrorCupOn());
  ASSERT_TRUE(rig.click("🏆 Grand Prix"));
  rig.tasks.runUntilIdle();
  EXPECT_EQ(rig.g().track()->variant, TrackVariant::mirror);
  EXPECT_EQ(rig.g().track()->def.name, "Sunny Circuit");
  rig.g().showMenu();
  ASSERT_TRUE(rig.click("🪞 Mirror cup on"));
  EXPECT_FALSE(rig.g().variantSave().mirrorCupOn());
}

}  // namespace
}  // namespace ui::testing
