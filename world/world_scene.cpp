/*
 * Builds a fixed set of scene nodes once, then restyles those same nodes for each circuit. The
 * constructor picks the render settings first, because the sun's shadow map takes its size from
 * them, and then adds lights, clouds, sun sprite and menu disc to the scene root. applyLook later
 * overwrites colours, intensities, fog, cloud positions and sun size in place, so node pointers
 * held elsewhere stay valid. Any painter missing from paint_ gives a null texture, and the nodes
 * are still built.
 */
#include "world/world_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/color.h"

namespace world {

namespace {

constexpr float kMenuDiscRadius = 4.2f;
constexpr int kMenuDiscSegments = 48;

std::shared_ptr<gfx::Material> spriteMaterial(std::shared_ptr<gfx::Texture> map) {
  auto m = std::make_shared<gfx::Material>();
  m->kind = gfx::MaterialKind::Unlit;
  m->map = std::move(map);
  m->transparent = true;
  // Without this, the see-through corners of a quad would fill the depth buffer and hide whatever
  // is drawn behind them later.
  m->depthWrite = false;
  m->fog = false;
  return m;
}

// A flat disc in the x-z plane facing up, uv mapped so the texture's centre is the disc's.
std::shared_ptr<gfx::Geometry> discGeometry(float radius, int segments) {
  auto g = std::make_shared<gfx::Geometry>();
  g->positions.emplace_back(0.0f, 0.0f, 0.0f);
  g->uvs.emplace_back(0.5f, 0.5f);
  // The loop runs to i == segments, so the first rim point is stored twice and the last triangle
  // needs no wrap-around: 48 segments give 50 vertices, and the last triangle is 0, 48, 49.
  for (int i = 0; i <= segments; ++i) {
    const float a = static_cast<float>(i) / segments * 2.0f * std::numbers::pi_v<float>;
    const float c = std::cos(a), s = std::sin(a);
    // Negating z makes the triangles wind anticlockwise seen from above, which agrees with the
    // upward normals.
    g->positions.emplace_back(radius * c, 0.0f, -radius * s);
    g->uvs.emplace_back(0.5f + 0.5f * c, 0.5f + 0.5f * s);
  }
  g->normals.assign(g->positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
  for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(segments); ++i)
    g->indices.insert(g->indices.end(), {0, i, i + 1});
  return g;
}

// Cloud k's place in the ring round the circuit; a reflected circuit has the reflected ring.
glm::vec3 cloudPosition(int k, bool mirror) {
  const float a = static_cast<float>(k) / kCloudCount * 2.0f * std::numbers::pi_v<float>;
  // Radius cycles through 480, 540 and 600 while height cycles through four steps from 70 to 124,
  // so neighbours differ; k = 5 gives radius 600 and height 88.
  const float r = 480.0f + 60.0f * static_cast<float>(k % 3);
  return {(mirror ? -r : r) * std::cos(a), 70.0f + 18.0f * static_cast<float>(k % 4), r * std::sin(a)};
}

}  // namespace

RenderSettings RenderSettings::forDisplay(bool coarsePointer, float displayScale) {
  RenderSettings s;
  s.antialias = !coarsePointer;
  // Zero, negative, NaN and infinite scales all fall back to 1.
  const float scale = displayScale > 0.0f && std::isfinite(displayScale) ? displayScale : 1.0f;
  // A display scale of 3 becomes 1.5 with a coarse pointer and 2 otherwise; scales below the cap
  // pass unchanged.
  s.pixelRatio = std::min(scale, coarsePointer ? 1.5f : 2.0f);
  s.shadowMapSize = coarsePointer ? 1024 : 2048;
  return s;
}

WorldScene::WorldScene(bool coarsePointer, float displayScale, SkyTextures paint)
    : render(RenderSettings::forDisplay(coarsePointer, displayScale)), paint_(std::move(paint)) {
  camera.fov = 62.0f;
  camera.aspect = 1.0f;
  camera.near = 0.3f;
  camera.far = 1400.0f;

  hemi = std::make_shared<gfx::Node>(gfx::NodeKind::HemisphereLight, "hemi");
  hemi->hemisphere = {gfx::linearFromHex("#dff1ff"), gfx::linearFromHex("#4f7a35"), 1.15f};
  scene.root->add(hemi);

  sun = std::make_shared<gfx::Node>(gfx::NodeKind::DirectionalLight, "sun");
  gfx::DirectionalLightData& d = sun->directional;
  d.color = gfx::linearFromHex("#fff3dc");
  d.intensity = 2.4f;
  d.castShadow = true;
  d.shadowMapSize = render.shadowMapSize;
  // The box is 90 units across, so a 2048 map gives about 0.044 units per texel and a 1024 map
  // twice that.
  d.shadowLeft = -45, d.shadowRight = 45, d.shadowTop = 45, d.shadowBottom = -45;
  d.shadowNear = 1, d.shadowFar = 220;
  d.shadowBias = -0.0004f;
  d.shadowNormalBias = 0.02f;
  sun->castShadow = true;
  scene.root->add(sun);

  clouds = gfx::Node::group("clouds");
  auto puff = paint_.cloud ? paint_.cloud() : nullptr;
  for (int k = 0; k < kCloudCount; ++k) {
    // Each cloud has its own material, but all share the one puff texture.
    auto cloud = gfx::Node::sprite(spriteMaterial(puff), "cloud");
    cloud->position = cloudPosition(k, false);
    cloud->scale = glm::vec3(160.0f, 70.0f, 1.0f);
    clouds->add(cloud);
  }
  scene.root->add(clouds);

  sunSprite = gfx::Node::sprite(spriteMaterial(glow("rgba(255,250,230,1)", "rgba(255,220,150,0)")), "sun-disc");
  sunSprite->scale = glm::vec3(120.0f, 120.0f, 1.0f);
  scene.root->add(sunSprite);

  auto discMaterial = spriteMaterial(glow("rgba(255,230,140,.55)", "rgba(255,230,140,0)"));
  // Overrides the fog-free default of spriteMaterial, so the disc fades like the ground around it.
  discMaterial->fog = true;
  menuDisc = gfx::Node::mesh(discGeometry(kMenuDiscRadius, kMenuDiscSegments), discMaterial, "menu-disc");
  menuDisc->visible = false;  // the loop shows it in the menu only
  scene.root->add(menuDisc);
}

std::shared_ptr<gfx::Texture> WorldScene::glow(const char* inner, const char* outer) const {
  return paint_.glow ? paint_.glow(inner, outer) : nullptr;
}

void WorldScene::applyLook(const TrackDef& def, TrackVariant variant) {
  scene.background = paint_.sky ? paint_.sky(def) : nullptr;
  scene.backgroundColor = gfx::linearFromHex(def.sky[1]);
  scene.fog.enabled = true;
  // Fog takes the same colour as the plain background, so distant geometry fades into it.
  scene.fog.color = gfx::linearFromHex(def.sky[1]);
  scene.fog.near = def.fog[0];
  scene.fog.far = def.fog[1];

  hemi->hemisphere = {gfx::linearFromHex(def.hemi.sky), gfx::linearFromHex(def.hemi.ground), def.hemi.intensity};
  sun->directional.color = gfx::linearFromHex(def.sun);
  sun->directional.intensity = def.sunI;

  clouds->visible = !def.night;
  // Positions are recomputed from k, not flipped in place, so repeated calls cannot accumulate;
  // this runs even while the clouds are hidden at night.
  for (int k = 0; k < static_cast<int>(clouds->children().size()); ++k)
    clouds->children()[static_cast<std::size_t>(k)]->position = cloudPosition(k, mirrored(variant));
  sunSprite->material->color = gfx::linearFromHex(def.night ? kNightSunColor : def.sun.c_str());
  const float s = def.night ? kSunNightScale : kSunDayScale;
  sunSprite->scale = glm::vec3(s, s, s);
}

}  // namespace world
