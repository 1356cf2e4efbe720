/*
 * Checks how the scene fits itself to a display and to a circuit. RenderSettings::forDisplay turns
 * the kind of pointer and the display scale into quality settings, and WorldScene takes the same
 * two values when it is built. After that applyLook changes the one scene in place, setting light,
 * sky, fog and clouds from a track definition. Several looks are applied to the same scene in
 * turn, so anything left over from the circuit before would show.
 */
#include "world/world_scene.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/gfx/color.h"
#include "world/view/painted_sky.h"

namespace world {
namespace {

TEST(RenderSettings, FollowThePointerAndDisplayScale) {
  struct Case {
    bool coarse;
    float scale;
    bool antialias;
    float pixelRatio;
    int shadowMap;
  };
  // The pixel ratio follows the scale up to a cap, 2 for a fine pointer and 1.5 for a coarse one:
  // 3 becomes 2 or 1.5, while 1.25 stays as it is. A scale of 0 or NAN falls back to 1.
  const Case cases[] = {
      {false, 1.0f, true, 1.0f, 2048}, {false, 3.0f, true, 2.0f, 2048},   {false, 0.0f, true, 1.0f, 2048},
      {true, 3.0f, false, 1.5f, 1024}, {true, 1.25f, false, 1.25f, 1024}, {false, NAN, true, 1.0f, 2048},
  };
  for (const Case& c : cases) {
    const RenderSettings s = RenderSettings::forDisplay(c.coarse, c.scale);
    EXPECT_EQ(s.antialias, c.antialias);
    EXPECT_FLOAT_EQ(s.pixelRatio, c.pixelRatio) << c.scale;
    EXPECT_EQ(s.shadowMapSize, c.shadowMap);
    EXPECT_TRUE(s.shadows);
    EXPECT_TRUE(s.srgbOutput);
    EXPECT_EQ(s.toneMapping, ToneMapping::AcesFilmic);
    EXPECT_FLOAT_EQ(s.exposure, 1.05f);
  }
  // The scene works out its own settings from its arguments, so a coarse pointer gives the sun the
  // smaller shadow map.
  EXPECT_EQ(WorldScene(true, 2.0f).sun->directional.shadowMapSize, 1024);
}

// The sky objects stand outside the weather: fog never greys them and they never hide what
// lies behind them; only the sun casts shadows.
TEST(WorldScene, SkyObjectsIgnoreFogAndDepth) {
  const WorldScene world(false, 1.0f);
  EXPECT_TRUE(world.sun->directional.castShadow);
  // Without this check an empty cloud group would pass the loop untested.
  ASSERT_FALSE(world.clouds->children().empty());
  for (const auto& cloud : world.clouds->children()) {
    EXPECT_FALSE(cloud->material->fog);
    EXPECT_FALSE(cloud->material->depthWrite);
  }
  EXPECT_FALSE(world.sunSprite->material->fog);
}

TEST(WorldScene, DayAndNightLook) {
  WorldScene world(false, 1.0f);
  // Night comes first, so the day look below has to bring the clouds back and resize the sun
  // sprite from 60 to 130.
  const TrackDef& night = trackDefs()[2];
  world.applyLook(night);
  EXPECT_FALSE(world.clouds->visible);
  EXPECT_FLOAT_EQ(world.sunSprite->scale.x, 60.0f);
  EXPECT_EQ(world.sunSprite->material->color, gfx::linearFromHex("#9fb4ff"));
  EXPECT_EQ(world.sun->directional.color, gfx::linearFromHex("#a8c0ff"));
  EXPECT_FLOAT_EQ(world.sun->directional.intensity, 1.2f);
  EXPECT_FLOAT_EQ(world.hemi->hemisphere.intensity, 0.75f);

  const TrackDef& sunny = trackDefs()[0];
  world.applyLook(sunny);
  EXPECT_TRUE(world.clouds->visible);
  EXPECT_FLOAT_EQ(world.sunSprite->scale.x, 130.0f);
  EXPECT_EQ(world.sunSprite->material->color, gfx::linearFromHex("#fff3dc"));
}

TEST(WorldScene, SkyAndFogOfEveryCircuit) {
  // The sky painter is passed in here because this test reads the background texture.
  WorldScene world(false, 1.0f, paintedSky());
  for (const TrackDef& def : trackDefs()) {
    world.applyLook(def);
    EXPECT_TRUE(world.scene.fog.enabled);
    // Fog takes the sky's bottom colour, so distant things fade into the horizon.
    EXPECT_EQ(world.scene.fog.color, gfx::linearFromHex(def.sky[1])) << def.name;
    EXPECT_FLOAT_EQ(world.scene.fog.near, def.fog[0]);
    EXPECT_FLOAT_EQ(world.scene.fog.far, def.fog[1]);
    ASSERT_NE(world.scene.background, nullptr) << "the sky is painted";
    const gfx::Texture& sky = *world.scene.background;
    ASSERT_EQ(sky.width, 2);
    ASSERT_EQ(sky.height, 256);
    EXPECT_TRUE(sky.srgb);
    // The value() call throws on a colour that can't be parsed, which fails the test.
    const auto top = gfx::parseColor(def.sky[0]).value();
    const auto bottom = gfx::parseColor(def.sky[1]).value();
    // A difference of 1 allows for rounding in the gradient. Offsets 0 and 2 are red and blue of
    // the top left texel.
    EXPECT_NEAR(sky.rgba[0], top.r, 1);
    EXPECT_NEAR(sky.rgba[2], top.b, 1);
    // The bottom row starts after 255 rows of 2 texels at 4 bytes each, at byte 2040.
    const std::size_t last = (255 * 2) * 4;
    EXPECT_NEAR(sky.rgba[last], bottom.r, 1);
    EXPECT_NEAR(sky.rgba[last + 2], bottom.b, 1);
  }
}

}  // namespace
}  // namespace world
