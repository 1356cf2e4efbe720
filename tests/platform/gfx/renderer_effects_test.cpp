// Fog, shadows, point clouds, instancing, transparency, sprites and antialiasing, checked on
// pixels of offscreen frames.
#include "render_fixture.h"

#include "platform/gfx/color.h"

namespace gfx::testing {
namespace {

using EffectsTest = RenderTest;

// Fog is mixed into the finished colour, so fully fogged ground has exactly the fog colour (the
// colour of the horizon of the sky) and materials that opt out keep their own.
TEST_F(EffectsTest, FogFadesToTheFogColourWithDistance) {
  scene.fog.enabled = true;
  scene.fog.color = glm::vec3(0.3f, 0.5f, 0.7f);
  scene.fog.near = 20.0f;
  scene.fog.far = 60.0f;
  const glm::ivec4 fogBytes(std::lround(linearToSrgb(0.3f) * 255), std::lround(linearToSrgb(0.5f) * 255),
                            std::lround(linearToSrgb(0.7f) * 255), 255);
  struct Case {
    float distance;
    bool fogged;
    int expectedToFog;  // 0: far from the fog colour, 1: equal, 2: in between
  };
  const Case cases[] = {{10, true, 0}, {40, true, 2}, {100, true, 1}, {100, false, 0}};
  auto material = unlit(glm::vec3(1.0f, 0.0f, 0.0f));
  auto wall = Node::mesh(wallQuad(80.0f), material);
  scene.root->add(wall);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    material->fog = c.fogged;
    wall->position.z = 10.0f - c.distance;
    const int d = colorDistance(draw().at(32, 32), fogBytes);
    if (c.expectedToFog == 1) {
      EXPECT_LE(d, 1);
    } else if (c.expectedToFog == 0) {
      EXPECT_GT(d, 120);
    } else {
      EXPECT_TRUE(d > 10 && d < 200) << d;
    }
  }
}

// A floor in the sun under a box held 6 m up, seen from overhead: both cast and take shadows,
// the box's shadow falls around x = -3 and the floor at x = 3 is open.
class ShadowTest : public RenderTest {
 protected:
  void buildFloorUnderBox() {
    NodePtr sun = addLights(2.5f, 0.5f);
    sun->position = glm::vec3(10, 20, 0);
    sun->directional.castShadow = true;
    sun->directional.shadowMapSize = 512;
    floor = Node::mesh(floorQuad(40.0f), lambert(glm::vec3(0.7f)));
    floor->receiveShadow = true;
    scene.root->add(floor);
    caster = Node::mesh(box(2.0f), lambert(glm::vec3(0.7f)));
    caster->position = glm::vec3(0, 6, 0);
    caster->castShadow = caster->receiveShadow = true;
    scene.root->add(caster);
    camera.position = glm::vec3(0, 25, 0.01f);
    camera.lookAt(glm::vec3(0));
    shaded = pixelOf({-3, 0, 0});
    open = pixelOf({3, 0, 0});
  }
  // Green of the shaded spot less the open one's.
  int shadeOf(const Image& image) const { return image.at(shaded.x, shaded.y).g - image.at(open.x, open.y).g; }

  NodePtr floor, caster;
  glm::ivec2 shaded, open;
};

TEST_F(ShadowTest, ShadowDarkensTheFloorUnderACasterAndCanBeSwitchedOff) {
  buildFloorUnderBox();
  EXPECT_LT(shadeOf(draw()), -40);
  EXPECT_GT(renderer->stats().shadowDrawCalls, 0);

  renderer->setShadowsEnabled(false);
  EXPECT_LE(std::abs(shadeOf(renderer->renderToImage(scene, camera, 64, 64))), 2);
  EXPECT_EQ(renderer->stats().shadowDrawCalls, 0);
}

// A lit mesh that takes no shadow (an item box) is drawn by the same program as one that does,
// and that program finds it lit even where a shadow falls on it.
TEST_F(ShadowTest, AMeshThatTakesNoShadowStaysLitThroughTheSharedShadowedProgram) {
  buildFloorUnderBox();
  ASSERT_LT(shadeOf(draw()), -40);
  const std::size_t programs = renderer->stats().programs;

  floor->receiveShadow = false;
  EXPECT_LE(std::abs(shadeOf(draw())), 2);
  EXPECT_EQ(renderer->stats().programs, programs);
  EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
}

// Straight overhead sun, a coarse map (20 m over 32 texels: 0.625 m each) and a slab covering
// x < 0, whose shadow edge falls on a texel boundary. The filter weighs the 3 × 3 texels around
// each point like a tent, so the floor goes from full shadow to full light linearly over the two
// texels either side of the edge.
TEST_F(EffectsTest, ShadowEdgeRampsOverOneTexelEitherSideOfTheCasterEdge) {
  NodePtr sun = addLights(2.5f, 0.3f);
  sun->position = glm::vec3(0, 20, 0);
  sun->directional.castShadow = true;
  sun->directional.shadowMapSize = 32;
  sun->directional.shadowLeft = sun->directional.shadowBottom = -10;
  sun->directional.shadowRight = sun->directional.shadowTop = 10;
  sun->directional.shadowNormalBias = 0.0f;
  auto floor = Node::mesh(floorQuad(40.0f), lambert(glm::vec3(0.7f)));
  floor->receiveShadow = true;
  scene.root->add(floor);
  auto slab = Node::mesh(box(1.0f), lambert(glm::vec3(0.7f)));
  slab->scale = glm::vec3(12.0f, 0.5f, 8.0f);
  slab->position = glm::vec3(-6.0f, 4.0f, 0.0f);  // x from -12 to 0, z from -4 to 4
  slab->castShadow = true;
  scene.root->add(slab);
  camera.position = glm::vec3(0, 3.5f, 0.01f);  // under the slab
  camera.fov = 90.0f;
  camera.lookAt(glm::vec3(0));
  constexpr int kSize = 256;
  const Image image = draw(RendererSettings{}, kSize, kSize);
  auto green = [&](float x) {
    const glm::ivec2 p = pixelOf({x, 0, 0}, kSize, kSize);
    return image.at(p.x, p.y).g;
  };
  const int dark = green(-2.0f), light = green(2.0f);
  ASSERT_GT(light, dark + 60);
  // A texel and a bit from the edge the floor is already fully shadowed or fully lit.
  EXPECT_LE(std::abs(green(-0.7f) - dark), 2);
  EXPECT_LE(std::abs(green(0.7f) - light), 2);
  // In between it brightens step by step.
  const float xs[] = {-0.47f, -0.16f, 0.16f, 0.47f};
  int previous = dark;
  for (float x : xs) {
    EXPECT_GT(green(x), previous + 2) << "at x = " << x;
    previous = green(x);
  }
  EXPECT_GT(light, previous + 2);
}

// A caster with an alpha-tested texture casts the shape of its opaque part only.
TEST_F(EffectsTest, AlphaTestedCastersLeaveTheirHolesInTheShadow) {
  NodePtr sun = addLights(2.5f, 0.5f);
  sun->position = glm::vec3(10, 20, 0);  // the card's shadow falls 2 m towards -x
  sun->directional.castShadow = true;
  sun->directional.shadowMapSize = 512;
  auto floor = Node::mesh(floorQuad(40.0f), lambert(glm::vec3(0.7f)));
  floor->receiveShadow = true;
  scene.root->add(floor);
  auto leaf = lambert(glm::vec3(0.7f));
  leaf->map = solidTexture(4, 4, {255, 255, 255, 255}, {255, 255, 255, 0});  // lower half clear
  leaf->alphaTest = 0.5f;
  leaf->side = Side::Double;
  auto card = Node::mesh(wallQuad(6.0f), leaf);
  card->rotation.x = -1.5707963f;  // lying flat, facing up: the opaque half towards -z
  card->position.y = 4.0f;
  card->castShadow = true;
  scene.root->add(card);
  camera.position = glm::vec3(0, 25, 0.01f);
  camera.lookAt(glm::vec3(0));
  const Image image = draw(RendererSettings{}, 128, 128);
  const glm::ivec2 underSolid = pixelOf({-4.5f, 0, -1.5f}, 128, 128), underHole = pixelOf({-4.5f, 0, 1.5f}, 128, 128);
  const glm::ivec2 open = pixelOf({4.5f, 0, 1.5f}, 128, 128);
  EXPECT_LT(image.at(underSolid.x, underSolid.y).g + 40, image.at(open.x, open.y).g);
  EXPECT_LE(std::abs(image.at(underHole.x, underHole.y).g - image.at(open.x, open.y).g), 3);
}

std::shared_ptr<Geometry> onePoint() {
  auto g = std::make_shared<Geometry>();
  g->positions = {glm::vec3(0.0f)};
  return g;
}

TEST_F(EffectsTest, AdditivePointsBrightenAndNormalPointsCover) {
  scene.backgroundColor = glm::vec3(0.2f);
  const int background = draw().at(32, 32).r;
  struct Case {
    Blending blending;
    glm::vec3 color;
    bool brighter;
  };
  for (const Case& c :
       {Case{Blending::Additive, glm::vec3(0.3f), true}, Case{Blending::Normal, glm::vec3(0.0f), false}}) {
    auto material = unlit(c.color);
    material->transparent = true;
    material->opacity = 0.6f;
    material->depthWrite = false;
    material->blending = c.blending;
    material->size = 2.0f;
    scene.root->clear();
    scene.root->add(Node::points(onePoint(), material));
    const int centre = draw().at(32, 32).r;
    if (c.brighter)
      EXPECT_GT(centre, background + 30);
    else
      EXPECT_LT(centre, background - 30);
  }
}

// Point sizes are in world units: twice as far away, half as wide on screen.
TEST_F(EffectsTest, PointsShrinkWithDistance) {
  auto material = unlit(glm::vec3(1.0f));
  material->size = 2.0f;
  scene.root->add(Node::points(onePoint(), material));
  auto widthAt = [&](float distance) {
    camera.position = glm::vec3(0, 0, distance);
    const Image image = draw(RendererSettings{}, 128, 128);
    int width = 0;
    for (int x = 0; x < 128; ++x) width += image.at(x, 64).r > 100;
    return width;
  };
  const int near = widthAt(10.0f), far = widthAt(20.0f);
  // 2 m at 10 m with a 62° view over 128 px: about 21 px.
  EXPECT_NEAR(near, 21, 2);
  EXPECT_NEAR(far * 2, near, 2);
}

TEST_F(EffectsTest, InstancedMeshDrawsEveryCopyInOneCall) {
  addLights();
  auto node = Node::instanced(box(1.5f), lambert(glm::vec3(0.9f)), 3);
  for (int i = 0; i < 3; ++i)
    node->instanceMatrices[static_cast<std::size_t>(i)] =
        glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(i - 1) * 3.0f, 0, 0));
  scene.root->add(node);
  scene.backgroundColor = glm::vec3(0.0f);
  Image image = draw();
  for (float x : {-3.0f, 0.0f, 3.0f}) EXPECT_GT(image.at(pixelOf({x, 0, 0}).x, 32).g, 60) << x;
  EXPECT_EQ(renderer->stats().drawCalls, 1);

  node->instanceMatrices[0] = glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0));
  ++node->instanceVersion;
  image = draw();
  EXPECT_EQ(image.at(pixelOf({-3, 0, 0}).x, 32).g, 0);
  const glm::ivec2 moved = pixelOf({0, 3, 0});
  EXPECT_GT(image.at(moved.x, moved.y).g, 60);
}

TEST_F(EffectsTest, InstancedCopiesOutOfViewAreLeftOutOfTheirOneDraw) {
  addLights();
  // One copy in front of the camera, the others far to its sides.
  const float xs[] = {0.0f, -40.0f, 40.0f, -80.0f, 80.0f};
  auto node = Node::instanced(box(1.5f), lambert(glm::vec3(0.9f)), 5);
  for (std::size_t i = 0; i < 5; ++i)
    node->instanceMatrices[i] = glm::translate(glm::mat4(1.0f), glm::vec3(xs[i], 0, 0));
  scene.root->add(node);
  scene.backgroundColor = glm::vec3(0.0f);
  Image image = draw();
  EXPECT_GT(image.at(32, 32).g, 60);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().triangles, 12u);  // one box

  // A copy moved into view shows at once; with every copy out of view nothing is drawn.
  node->instanceMatrices[4] = glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0));
  ++node->instanceVersion;
  image = draw();
  const glm::ivec2 moved = pixelOf({0, 3, 0});
  EXPECT_GT(image.at(moved.x, moved.y).g, 60);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().triangles, 24u);
  node->position.y = 100.0f;
  image = draw();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_EQ(image.at(32, 32).g, 0);
}

// A level of detail: two instanced nodes over the same places, one drawn up to 15 m from the
// camera and one beyond, so each copy shows one shape or the other, never both and never neither.
TEST_F(EffectsTest, InstancedCopiesAreDrawnByTheNodeWhoseDistanceBandHoldsThem) {
  addLights();
  const glm::mat4 places[] = {glm::translate(glm::mat4(1.0f), glm::vec3(-2, 0, 0)),
                              glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, -10))};
  auto full = Node::instanced(box(1.5f), lambert(glm::vec3(0.9f, 0.05f, 0.05f)), 2);
  auto plain = Node::instanced(wallQuad(1.5f), lambert(glm::vec3(0.05f, 0.05f, 0.9f)), 2);
  full->drawTo = plain->drawFrom = 15.0f;
  for (auto& node : {full, plain}) {
    node->instanceMatrices.assign(std::begin(places), std::end(places));
    scene.root->add(node);
  }
  scene.backgroundColor = glm::vec3(0.0f);
  auto shapeAt = [&](const Image& image, glm::vec3 world) {
    const glm::ivec2 p = pixelOf(world);
    const glm::ivec4 c = image.at(p.x, p.y);
    return c.r > 2 * c.b + 20 ? 'f' : c.b > 2 * c.r + 20 ? 'p' : '-';
  };

  // From 10 m and 20 m away: the near copy is the full box, the far one the plain quad.
  Image image = draw();
  EXPECT_EQ(shapeAt(image, {-2, 0, 0}), 'f');
  EXPECT_EQ(shapeAt(image, {2, 0, -10}), 'p');
  EXPECT_EQ(renderer->stats().triangles, 12u + 2u);
  EXPECT_EQ(renderer->stats().drawCalls, 2);

  // Stepping back 20 m puts both beyond the switch.
  camera.position = glm::vec3(0, 0, 30);
  camera.lookAt(glm::vec3(0));
  image = draw();
  EXPECT_EQ(shapeAt(image, {-2, 0, 0}), 'p');
  EXPECT_EQ(shapeAt(image, {2, 0, -10}), 'p');
  EXPECT_EQ(renderer->stats().triangles, 2u * 2u);
}

TEST_F(EffectsTest, TransparentItemsAreDrawnBackToFront) {
  scene.backgroundColor = glm::vec3(0.0f);
  auto nearRed = unlit(glm::vec3(1.0f, 0.0f, 0.0f));
  auto farBlue = unlit(glm::vec3(0.0f, 0.0f, 1.0f));
  for (auto& m : {nearRed, farBlue}) {
    m->transparent = true;
    m->opacity = 0.5f;
  }
  auto front = Node::mesh(wallQuad(20.0f), nearRed);
  front->position.z = 2.0f;
  scene.root->add(front);  // added first, drawn last
  scene.root->add(Node::mesh(wallQuad(20.0f), farBlue));
  const glm::ivec4 c = draw().at(32, 32);
  EXPECT_GT(c.r, 100);
  EXPECT_GT(c.b, 60);
}

TEST_F(EffectsTest, SpritesFaceTheCamera) {
  auto material = unlit(glm::vec3(1.0f, 0.0f, 0.0f));
  auto sprite = Node::sprite(material);
  sprite->scale = glm::vec3(4.0f, 2.0f, 1.0f);
  scene.root->add(sprite);
  for (glm::vec3 from : {glm::vec3(0, 0, 10), glm::vec3(10, 0, 0), glm::vec3(0, 7, -7)}) {
    camera.position = from;
    camera.lookAt(glm::vec3(0));
    const Image image = draw();
    EXPECT_GT(image.at(32, 32).r, 200);
    EXPECT_GT(image.at(pixelOf(camera.orientation * glm::vec3(1.6f, 0, 0)).x, 32).r, 200);
  }
}

TEST_F(EffectsTest, AntialiasingSmoothsEdgesOnlyWhenOn) {
  auto material = unlit(glm::vec3(1.0f));
  material->toneMapped = false;
  auto wall = Node::mesh(wallQuad(6.0f), material);
  wall->rotation.z = 0.3f;
  scene.root->add(wall);
  auto midtones = [&](bool antialias) {
    RendererSettings settings;
    settings.antialias = antialias;
    renderer = std::make_unique<Renderer>(settings);
    const Image image = draw(settings);
    int count = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) count += image.rgba[i] > 10 && image.rgba[i] < 245;
    return count;
  };
  EXPECT_EQ(midtones(false), 0);
  EXPECT_GT(midtones(true), 10);
}

}  // namespace
}  // namespace gfx::testing
