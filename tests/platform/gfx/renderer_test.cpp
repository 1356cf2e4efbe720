// The renderer's basic paths, checked on pixels of offscreen frames: lighting, unlit materials,
// tone mapping and sRGB output, the screen-fixed background, textures and their updates, vertex
// colours, freeing GPU copies, bad geometry, and the frame shown in (or cleared from) the window.
#include <epoxy/gl.h>

#include "render_fixture.h"

#include "platform/gfx/color.h"

namespace gfx::testing {
namespace {

// Rounds each encoded channel to the nearest byte: linear 0.5 encodes to about 0.735, which gives
// 188. No tone curve is applied, so the result only matches output that skips tone mapping, such
// as the background colour.
glm::ivec4 srgbBytes(glm::vec3 linear) {
  auto b = [](float c) { return static_cast<int>(std::lround(linearToSrgb(c) * 255.0f)); };
  return {b(linear.r), b(linear.g), b(linear.b), 255};
}

using RendererTest = RenderTest;

// The corners are compared with the plain sRGB encoding of the background, so that colour must
// reach the image without tone mapping. One level of difference is allowed for rounding. The
// single draw call is the cube's: filling the background must not count as one.
TEST_F(RendererTest, LitRedCubeIsRedInTheMiddleAndBackgroundElsewhere) {
  scene.backgroundColor = glm::vec3(0.2f, 0.4f, 0.6f);
  addLights();
  auto cube = Node::mesh(box(3.0f), lambert(glm::vec3(0.8f, 0.05f, 0.05f)));
  cube->rotation = glm::vec3(0.4f, 0.6f, 0.0f);
  scene.root->add(cube);

  const Image image = draw();
  const glm::ivec4 middle = image.at(32, 32);
  EXPECT_GT(middle.r, 120);
  EXPECT_LT(middle.g, 50);
  EXPECT_LT(middle.b, 50);
  EXPECT_LE(colorDistance(image.at(2, 2), srgbBytes(scene.backgroundColor)), 1);
  EXPECT_LE(colorDistance(image.at(61, 61), srgbBytes(scene.backgroundColor)), 1);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

// Only the sun moves between the two frames, so the difference comes from the angle between its
// light and the wall's normal.
TEST_F(RendererTest, LambertFacesAwayFromTheSunAreDarker) {
  NodePtr sun = addLights(3.0f, 0.3f);
  scene.root->add(Node::mesh(wallQuad(30.0f), lambert(glm::vec3(0.6f))));
  sun->position = glm::vec3(0, 0, 20);  // straight onto the wall's face
  const int lit = draw().at(32, 32).g;
  sun->position = glm::vec3(0, 0, -20);  // behind it
  const int away = draw().at(32, 32).g;
  EXPECT_GT(lit, away + 40);
  EXPECT_GT(away, 20);  // the hemisphere light still reaches it
}

// Unlit colours ignore every light; what reaches the screen is the ACES curve at exposure 1.05
// followed by sRGB encoding (or only the encoding when tone mapping is off).
TEST_F(RendererTest, UnlitColoursGoThroughToneMappingAndSrgbOnly) {
  struct Case {
    float linear;
    bool toneMapped;
    int expected;
  };
  const Case cases[] = {{0.18f, true, 131}, {1.0f, true, 228}, {0.5f, true, 200}, {0.5f, false, 188}};
  auto wall = Node::mesh(wallQuad(30.0f), unlit(glm::vec3(0.0f)));
  scene.root->add(wall);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    wall->material->color = glm::vec3(c.linear);
    wall->material->toneMapped = c.toneMapped;
    const int dark = draw().at(32, 32).r;
    addLights(5.0f, 3.0f);
    const int bright = draw().at(32, 32).r;
    EXPECT_NEAR(dark, c.expected, 1);
    EXPECT_EQ(dark, bright);
    scene.root->clear();
    scene.root->add(wall);
  }

  // It is drawn by the lit program with the lighting switched off: a lit mesh adds no program.
  wall->material->toneMapped = true;
  addLights(5.0f, 3.0f);
  draw();
  const std::size_t programs = renderer->stats().programs;
  auto lit = Node::mesh(wallQuad(2.0f), lambert(glm::vec3(0.5f)));
  lit->position.z = 1.0f;
  scene.root->add(lit);
  draw();
  EXPECT_EQ(renderer->stats().programs, programs);
}

// Row 3 lies near the top of the image and row 60 near the bottom, so red over blue also checks
// that the texture is upright. The exact values mean that the background is not tone mapped.
TEST_F(RendererTest, BackgroundTextureStaysFixedToTheScreen) {
  scene.background = solidTexture(2, 2, {255, 0, 0, 255}, {0, 0, 255, 255});
  for (glm::vec3 look : {glm::vec3(0, 0, 0), glm::vec3(40, 30, 0), glm::vec3(0, -20, 9)}) {
    camera.lookAt(look);
    const Image image = draw();
    EXPECT_EQ(image.at(32, 3), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(image.at(32, 60), glm::ivec4(0, 0, 255, 255));
  }

  // Opaque things stay in front of it, whether or not they write depth.
  camera.lookAt(glm::vec3(0));
  // A wall that writes no depth leaves nothing for a depth test to find, so a background drawn
  // after it and relying on that test would paint over it. Both settings must give the same green.
  for (bool depthWrite : {true, false}) {
    auto material = unlit(glm::vec3(0.0f, 1.0f, 0.0f));
    material->toneMapped = false;
    material->depthWrite = depthWrite;
    scene.root->clear();
    scene.root->add(Node::mesh(wallQuad(2.0f), material));
    EXPECT_EQ(draw().at(32, 32), glm::ivec4(0, 255, 0, 255)) << depthWrite;
  }
}

TEST_F(RendererTest, ColourMapIsSampledAndRefreshedWhenItsVersionMoves) {
  auto material = unlit(glm::vec3(1.0f));
  material->toneMapped = false;
  material->map = solidTexture(4, 4, {255, 0, 0, 255}, {0, 255, 0, 255});
  scene.root->add(Node::mesh(wallQuad(30.0f), material));
  // The top rows of the image show at the top of the quad (v = 1).
  Image image = draw();
  EXPECT_EQ(image.at(32, 16), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(image.at(32, 48), glm::ivec4(0, 255, 0, 255));

  // Model textures (glTF) keep their first row at v = 0.
  material->map->flipY = false;
  // Changing the pixels or the orientation in place is noticed through the version, which has to
  // be moved after the change and before the next draw.
  material->map->touch();
  image = draw();
  EXPECT_EQ(image.at(32, 16), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(image.at(32, 48), glm::ivec4(255, 0, 0, 255));

  // The lower sample was red in the previous frame, so white there can only come from a new
  // upload.
  std::fill(material->map->rgba.begin(), material->map->rgba.end(), 255);
  material->map->rgba[0] = 0;  // one pixel differs; the rest is white
  material->map->touch();
  image = draw();
  EXPECT_EQ(image.at(32, 48), glm::ivec4(255, 255, 255, 255));
}

TEST_F(RendererTest, ATextureThatKeepsNoPixelsIsDrawnFromItsGpuCopy) {
  auto material = unlit(glm::vec3(1.0f));
  material->toneMapped = false;
  material->map = solidTexture(4, 4, {255, 0, 0, 255}, {0, 255, 0, 255});
  material->map->keepPixels = false;
  auto kept = unlit(glm::vec3(1.0f));
  kept->map = solidTexture(4, 4, {0, 0, 255, 255}, {0, 0, 255, 255});
  auto quad = Node::mesh(wallQuad(30.0f), material);
  scene.root->add(quad);
  scene.root->add(Node::mesh(floorQuad(1.0f), kept));
  EXPECT_EQ(draw().at(32, 16), glm::ivec4(255, 0, 0, 255));
  EXPECT_TRUE(material->map->rgba.empty());
  EXPECT_EQ(kept->map->rgba.size(), 4u * 4u * 4u);

  // Later frames, and a second mesh that starts using the texture, still show its pixels.
  quad->position.x = 0.5f;
  EXPECT_EQ(draw().at(32, 16), glm::ivec4(255, 0, 0, 255));
  scene.root->add(Node::mesh(wallQuad(30.0f), material));
  EXPECT_EQ(draw().at(32, 48), glm::ivec4(0, 255, 0, 255));
}

// The scene has no lights and the left material's base colour is black, so whatever the left quad
// shows is emission: white times the green map. On the right, a white material times blue vertex
// colours gives blue.
TEST_F(RendererTest, EmissiveMapGlowsWithoutLightAndVertexColoursTint) {
  auto glow = lambert(glm::vec3(0.0f));
  glow->emissive = glm::vec3(1.0f);
  glow->emissiveMap = solidTexture(2, 2, {0, 255, 0, 255}, {0, 255, 0, 255});
  glow->toneMapped = false;
  auto left = Node::mesh(wallQuad(4.0f), glow);
  left->position.x = -3.0f;
  scene.root->add(left);

  auto tinted = unlit(glm::vec3(1.0f));
  tinted->vertexColors = true;
  tinted->toneMapped = false;
  auto quad = wallQuad(4.0f);
  // One colour for each of the quad's four vertices; an attribute shorter than the positions would
  // be ignored.
  quad->colors.assign(4, glm::vec3(0.0f, 0.0f, 1.0f));
  auto right = Node::mesh(quad, tinted);
  right->position.x = 3.0f;
  scene.root->add(right);

  const Image image = draw();
  EXPECT_EQ(image.at(pixelOf({-3, 0, 0}).x, 32), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(image.at(pixelOf({3, 0, 0}).x, 32), glm::ivec4(0, 0, 255, 255));
}

// Beside a mesh whose glow is a plain colour, one that glows with its own colour map (as the
// lamps of the built-in models do) shows the map's colour, and is drawn by the same program.
TEST_F(RendererTest, AGlowFromTheColourMapShowsTheMapThroughTheMapsOwnProgram) {
  const auto red = solidTexture(2, 2, {255, 0, 0, 255}, {255, 0, 0, 255});
  auto glowMaterial = [&](bool fromMap) {
    auto m = lambert(glm::vec3(0.0f));  // no light either: all that shows is the glow
    m->map = red;
    if (fromMap) m->emissiveMap = red;
    m->emissive = glm::vec3(1.0f);
    m->toneMapped = false;
    return m;
  };
  auto plain = Node::mesh(wallQuad(4.0f), glowMaterial(false));
  plain->position.x = -3.0f;
  scene.root->add(plain);
  EXPECT_EQ(draw().at(pixelOf({-3, 0, 0}).x, 32), glm::ivec4(255, 255, 255, 255));
  const std::size_t programs = renderer->stats().programs;

  auto painted = Node::mesh(wallQuad(4.0f), glowMaterial(true));
  painted->position.x = 3.0f;
  scene.root->add(painted);
  const Image image = draw();
  EXPECT_EQ(image.at(pixelOf({-3, 0, 0}).x, 32), glm::ivec4(255, 255, 255, 255));
  EXPECT_EQ(image.at(pixelOf({3, 0, 0}).x, 32), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(renderer->stats().programs, programs);
}

// The geometry is held only by the mesh and the texture only by the material, so dropping the
// scene's reference and both local pointers ends their lives. The counts are read after another
// draw, which gives the renderer a frame in which to notice.
TEST_F(RendererTest, GpuCopiesAreFreedOnceTheSceneObjectsAreGone) {
  auto material = unlit(glm::vec3(1.0f));
  material->map = solidTexture(2, 2, {9, 9, 9, 255}, {9, 9, 9, 255});
  auto mesh = Node::mesh(box(1.0f), material);
  scene.root->add(mesh);
  draw();
  EXPECT_EQ(renderer->stats().geometries, 1u);
  EXPECT_EQ(renderer->stats().textures, 1u);

  scene.root->clear();
  mesh.reset();
  material.reset();
  draw();
  EXPECT_EQ(renderer->stats().geometries, 0u);
  EXPECT_EQ(renderer->stats().textures, 0u);
}

TEST_F(RendererTest, BrokenGeometryIsSkippedWithoutHarm) {
  scene.backgroundColor = glm::vec3(0.0f);
  auto badIndices = wallQuad(30.0f);
  // The quad has four vertices, so index 99 points past them and the whole mesh must be left out.
  badIndices->indices = {0, 1, 99};
  auto mismatched = wallQuad(30.0f);
  mismatched->uvs.pop_back();  // attribute shorter than the positions: ignored
  auto empty = std::make_shared<Geometry>();
  scene.root->add(Node::mesh(badIndices, unlit(glm::vec3(1.0f))));
  scene.root->add(Node::mesh(empty, unlit(glm::vec3(1.0f))));
  auto ok = Node::mesh(mismatched, unlit(glm::vec3(0.0f, 1.0f, 0.0f)));
  ok->material->toneMapped = false;
  // The valid quad sits behind the broken one. If the white quad were drawn it would cover this
  // one, and red would no longer be 0.
  ok->position.z = -1.0f;
  scene.root->add(ok);
  const Image image = draw();
  EXPECT_GT(image.at(32, 32).g, 200);
  EXPECT_EQ(image.at(32, 32).r, 0);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(RendererTest, WindowFrameIsScaledFromThePixelRatioResolution) {
  scene.backgroundColor = glm::vec3(0.0f);
  auto material = unlit(glm::vec3(1.0f, 0.0f, 0.0f));
  material->toneMapped = false;
  scene.root->add(Node::mesh(wallQuad(4.0f), material));
  RendererSettings settings;
  settings.pixelRatio = 0.5f;
  renderer = std::make_unique<Renderer>(settings);
  renderer->setSize(64, 64);
  renderer->setDrawableSize(64, 64);
  renderer->render(scene, camera);

  std::vector<std::uint8_t> pixels(64 * 64 * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto at = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
  EXPECT_EQ(at(32, 32), 255);
  EXPECT_EQ(at(2, 2), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // A covered frame clears the whole window, the offscreen frame's bindings notwithstanding.
  renderer->clearWindow();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(at(32, 32), 0);
  EXPECT_EQ(pixels[(32 * 64 + 32) * 4 + 3], 255) << "opaque";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace gfx::testing
