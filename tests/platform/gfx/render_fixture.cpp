/*
 * Builds the scenes, shapes and materials the renderer tests draw, and owns the GL window they
 * draw with. A suite opens the window before its first test and closes it after its last; in
 * between, each test gets its own scene, camera and an empty renderer slot that the first draw
 * fills. The shape helpers wind their triangles counter-clockwise around the stated normal and
 * return fresh objects, so a test may change one without touching another.
 */
#include "render_fixture.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>

namespace gfx::testing {

// Null until a suite has opened its window. Renderers belong to the single tests, so they are gone
// before the suite closes it.
std::unique_ptr<GlWindow> RenderTest::window_;

std::shared_ptr<Geometry> box(float size) {
  auto g = std::make_shared<Geometry>();
  const float h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // A face has four vertices of its own, 24 in all, because a corner shared between faces would
  // need three normals.
  for (const glm::vec3& n : normals) {
    // Two axes spanning the face, chosen so the corners wind counter-clockwise seen from outside.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(n.y, 0, 0) * -1.0f : glm::vec3(-n.z, 0, n.x);
    // With v = n × u, u × v gives n back, which makes the corner order below wind outwards. The ±y
    // faces need their own u, since (-n.z, 0, n.x) is zero there.
    const glm::vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(g->positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      g->positions.push_back((n + u * c.x + v * c.y) * h);
      g->normals.push_back(n);
      g->uvs.push_back(c * 0.5f + 0.5f);
    }
    g->indices.insert(g->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return g;
}

std::shared_ptr<Geometry> floorQuad(float size) {
  auto g = std::make_shared<Geometry>();
  const float h = size * 0.5f;
  // Starting at the +z edge makes the first two sides run along +x and then -z, whose cross
  // product points up.
  g->positions = {{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
  g->normals.assign(4, glm::vec3(0, 1, 0));
  g->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  g->indices = {0, 1, 2, 0, 2, 3};
  return g;
}

std::shared_ptr<Geometry> wallQuad(float size) {
  auto g = std::make_shared<Geometry>();
  const float h = size * 0.5f;
  g->positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  g->normals.assign(4, glm::vec3(0, 0, 1));
  g->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  g->indices = {0, 1, 2, 0, 2, 3};
  return g;
}

std::shared_ptr<Material> lambert(glm::vec3 color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  return m;
}

std::shared_ptr<Material> unlit(glm::vec3 color) {
  // Same as lambert() but for the kind, which takes it out of the lighting.
  auto m = lambert(color);
  m->kind = MaterialKind::Unlit;
  return m;
}

std::shared_ptr<Texture> solidTexture(int width, int height, glm::u8vec4 top, glm::u8vec4 bottom) {
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  t->mipmaps = false;
  t->nearest = true;
  for (int y = 0; y < height; ++y) {
    // Row 0 comes first; with height 4, rows 0 and 1 get `top`. A height of 1 is all `bottom`, as
    // 1 / 2 is 0.
    const glm::u8vec4 c = y < height / 2 ? top : bottom;
    for (int x = 0; x < width; ++x) t->rgba.insert(t->rgba.end(), {c.r, c.g, c.b, c.a});
  }
  return t;
}

int colorDistance(glm::ivec4 a, glm::ivec4 b) {
  // Signed channels keep the difference from wrapping; alpha is left out.
  const glm::ivec4 d = glm::abs(a - b);
  return std::max({d.r, d.g, d.b});
}

namespace {

// Keeps every library loaded so far (the GL driver and the compiler it loads among them) mapped
// until the process ends. The driver keeps some allocations for its whole life; once unloaded,
// the leak checker could no longer tell whose they were, and its suppressions would not apply.
void pinLoadedLibraries() {
#if defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // RTLD_NOLOAD only finds libraries already loaded, and RTLD_NODELETE then marks them as
        // never to be unmapped. The main program is listed with an empty name and is skipped.
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

void RenderTest::SetUpTestSuite() {
  std::string error;
  window_ = GlWindow::open({}, &error);
  ASSERT_TRUE(window_) << "no OpenGL 3.3 window (run under an X server such as Xvfb): " << error;
  // Comes after the window is open, when the driver's libraries are loaded and can be found.
  pinLoadedLibraries();
}

void RenderTest::TearDownTestSuite() { window_.reset(); }

void RenderTest::SetUp() {
  ASSERT_TRUE(window_);
  camera.aspect = 1.0f;
  camera.position = glm::vec3(0, 0, 10);
  camera.lookAt(glm::vec3(0));
}

Image RenderTest::draw(RendererSettings settings, int width, int height) {
  // Settings count only for the first draw of a test; later calls keep the renderer there is.
  if (!renderer) renderer = std::make_unique<Renderer>(settings);
  Image image = renderer->renderToImage(scene, camera, width, height);
  EXPECT_EQ(renderer->error(), "");
  EXPECT_EQ(image.width, width);
  return image;
}

glm::ivec2 RenderTest::pixelOf(glm::vec3 world, int width, int height) const {
  const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(world, 1.0f);
  // Needs a point in front of the camera, where w is positive. The image's y runs down, so at
  // height 64 an ndc y of 0.5 lands on row 16.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width), static_cast<int>((0.5f - ndc.y * 0.5f) * height)};
}

NodePtr RenderTest::addLights(float sun, float sky) {
  auto hemi = std::make_shared<Node>(NodeKind::HemisphereLight);
  hemi->hemisphere.skyColor = glm::vec3(1.0f);
  hemi->hemisphere.groundColor = glm::vec3(0.3f);
  hemi->hemisphere.intensity = sky;
  scene.root->add(hemi);
  auto light = std::make_shared<Node>(NodeKind::DirectionalLight);
  light->position = glm::vec3(10, 20, 10);
  light->directional.intensity = sun;
  scene.root->add(light);
  // Returned so that a test can go on to set its shadows.
  return light;
}

}  // namespace gfx::testing
