#include "world/world_scene.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/gfx/color.h"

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
  const Case cases[] = {
      {false, 1.0f, true, 1.0f, 2048}, {false, 3.0f, true, 2.0f, 2048}, {false, 0.0f, true, 1.0f, 2048},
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
  EXPECT_EQ(WorldScene(true, 2.0f).sun->directional.shadowMapSize, 1024);
}

TEST(WorldScene, FixedObjects) {
  const WorldScene world(false, 1.0f);
  EXPECT_FLOAT_EQ(world.camera.fov, 62.0f);
  EXPECT_FLOAT_EQ(world.camera.aspect, 1.0f);
  EXPECT_FLOAT_EQ(world.camera.near, 0.3f);
  EXPECT_FLOAT_EQ(world.camera.far, 1400.0f);
  const auto& d = world.sun->directional;
  EXPECT_TRUE(d.castShadow);
  EXPECT_EQ(d.shadowMapSize, 2048);
  EXPECT_FLOAT_EQ(d.shadowLeft, -45.0f);
  EXPECT_FLOAT_EQ(d.shadowTop, 45.0f);
  EXPECT_FLOAT_EQ(d.shadowFar, 220.0f);
  EXPECT_FLOAT_EQ(d.shadowBias, -0.0004f);
  EXPECT_FLOAT_EQ(d.shadowNormalBias, 0.02f);
  EXPECT_FLOAT_EQ(d.intensity, 2.4f);
  EXPECT_FLOAT_EQ(world.hemi->hemisphere.intensity, 1.15f);

  ASSERT_EQ(world.clouds->children().size(), 14u);
  for (int k = 0; k < 14; ++k) {
    const gfx::Node& cloud = *world.clouds->children()[static_cast<std::size_t>(k)];
    const float a = k / 14.0f * 2.0f * std::numbers::pi_v<float>;
    const float r = 480.0f + 60.0f * (k % 3);
    EXPECT_NEAR(cloud.position.x, r * std::cos(a), 1e-3f);
    EXPECT_NEAR(cloud.position.y, 70.0f + 18.0f * (k % 4), 1e-4f);
    EXPECT_NEAR(cloud.position.z, r * std::sin(a), 1e-3f);
    EXPECT_EQ(cloud.scale, glm::vec3(160.0f, 70.0f, 1.0f));
    EXPECT_FALSE(cloud.material->fog);
    EXPECT_FALSE(cloud.material->depthWrite);
    EXPECT_TRUE(cloud.material->transparent);
  }
  EXPECT_EQ(world.sunSprite->kind, gfx::NodeKind::Sprite);
  EXPECT_FLOAT_EQ(world.sunSprite->scale.x, 120.0f);
  EXPECT_FALSE(world.sunSprite->material->fog);
  // The menu disc lies flat with radius 4.2 and 48 segments.
  const gfx::Geometry& disc = *world.menuDisc->geometry;
  EXPECT_EQ(disc.indices.size(), 48u * 3);
  EXPECT_NEAR(disc.boundsMax().x, 4.2f, 1e-4f);
  EXPECT_FLOAT_EQ(disc.boundsMax().y, 0.0f);
  EXPECT_EQ(world.menuDisc->material->kind, gfx::MaterialKind::Unlit);
}

TEST(WorldScene, GlowAndCloudTextures) {
  const auto glow = glowTexture("rgba(255,250,230,1)", "rgba(255,220,150,0)");
  ASSERT_EQ(glow->width, 128);
  auto alpha = [](const gfx::Texture& t, int x, int y) { return t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(*glow, 64, 64), 255);
  EXPECT_EQ(alpha(*glow, 64 + 14, 64), 255);  // inside a quarter of the radius
  EXPECT_LT(alpha(*glow, 64 + 48, 64), 128);
  EXPECT_EQ(alpha(*glow, 0, 0), 0);           // beyond the radius
  const auto cloud = cloudTexture();
  EXPECT_GT(alpha(*cloud, 64, 60), 200);
  EXPECT_EQ(alpha(*cloud, 2, 2), 0);
}

TEST(WorldScene, DayAndNightLook) {
  WorldScene world(false, 1.0f);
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
  WorldScene world(false, 1.0f);
  for (const TrackDef& def : trackDefs()) {
    world.applyLook(def);
    EXPECT_TRUE(world.scene.fog.enabled);
    EXPECT_EQ(world.scene.fog.color, gfx::linearFromHex(def.sky[1])) << def.name;
    EXPECT_FLOAT_EQ(world.scene.fog.near, def.fog[0]);
    EXPECT_FLOAT_EQ(world.scene.fog.far, def.fog[1]);
    const gfx::Texture& sky = *world.scene.background;
    ASSERT_EQ(sky.width, 2);
    ASSERT_EQ(sky.height, 256);
    EXPECT_TRUE(sky.srgb);
    const auto top = gfx::parseColor(def.sky[0]).value();
    const auto bottom = gfx::parseColor(def.sky[1]).value();
    EXPECT_NEAR(sky.rgba[0], top.r, 1);
    EXPECT_NEAR(sky.rgba[2], top.b, 1);
    const std::size_t last = (255 * 2) * 4;
    EXPECT_NEAR(sky.rgba[last], bottom.r, 1);
    EXPECT_NEAR(sky.rgba[last + 2], bottom.b, 1);
  }
}

}  // namespace
}  // namespace world
