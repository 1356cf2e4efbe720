// Frame cost of the renderer on a race-sized scene: a few thousand instanced props (fences,
// barriers, trees), a few hundred single meshes, sprites, a particle cloud, a shadow-casting sun,
// fog and a sky background, drawn at 1100 × 800 into a hidden window.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/gl_window.h"
#include "platform/gfx/render_list.h"
#include "platform/gfx/renderer.h"

namespace {

// A unit cube centred on the origin, from -0.5 to 0.5 on each axis. Every face has its own four
// vertices because normals differ between faces, which gives 24 vertices and 36 indices.
std::shared_ptr<gfx::Geometry> boxGeometry() {
  auto g = std::make_shared<gfx::Geometry>();
  for (int face = 0; face < 6; ++face) {
    // Faces come in pairs per axis, positive side first: face 3 gives axis 1 and sign -1, so its
    // normal is -y.
    const int axis = face / 2;
    const float sign = face % 2 ? -1.0f : 1.0f;
    glm::vec3 n(0.0f);
    n[axis] = sign;
    glm::vec3 u(0.0f), v(0.0f);
    u[(axis + 1) % 3] = 1.0f;
    // Giving v the sign of the face makes u × v equal n on both sides of an axis, so the corners
    // below run counter-clockwise seen from outside. Without it the negative faces would be wound
    // the other way.
    v[(axis + 2) % 3] = sign;
    // Read before the face's vertices are added, so it is the index of its first corner: face 2
    // starts at 8 and uses 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(g->positions.size());
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      g->positions.push_back((n + u * c.x + v * c.y) * 0.5f);
      g->normals.push_back(n);
      g->uvs.push_back(c * 0.5f + 0.5f);
    }
    g->indices.insert(g->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return g;
}

// Every call makes a new object. Meshes share a material only when they are given the same
// pointer, as the palette below does.
std::shared_ptr<gfx::Material> material(glm::vec3 color) {
  auto m = std::make_shared<gfx::Material>();
  m->color = color;
  return m;
}

// The scene both benchmarks below use, so the gather time can be set against the time of a whole
// frame.
struct RaceScene {
  gfx::Scene scene;
  gfx::Camera camera;

  RaceScene() {
    scene.fog = {true, glm::vec3(0.6f, 0.75f, 0.9f), 120.0f, 520.0f};
    auto sky = std::make_shared<gfx::Texture>();
    sky->width = 2;
    sky->height = 256;
    // Four bytes per texel, row by row, must add up to width × height × 4 = 2048. Green climbs
    // from 140 in row 0 to 140 + 255 / 4 = 203 in the last row.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 2; ++x)
        sky->rgba.insert(sky->rgba.end(), {90, static_cast<std::uint8_t>(140 + y / 4), 230, 255});
    scene.background = sky;

    auto hemi = std::make_shared<gfx::Node>(gfx::NodeKind::HemisphereLight);
    hemi->hemisphere = {glm::vec3(0.75f, 0.88f, 1.0f), glm::vec3(0.08f, 0.2f, 0.03f), 1.15f};
    scene.root->add(hemi);
    auto sun = std::make_shared<gfx::Node>(gfx::NodeKind::DirectionalLight);
    sun->position = glm::vec3(40, 80, 25);
    sun->directional.intensity = 2.4f;
    sun->directional.castShadow = true;
    scene.root->add(sun);

    auto ground = gfx::Node::mesh(boxGeometry(), material(glm::vec3(0.2f, 0.45f, 0.1f)));
    ground->scale = glm::vec3(1600, 0.1f, 1600);
    // The scaled box is 0.1 thick, so lowering it by half of that puts its top at y = 0, where the
    // props stand.
    ground->position.y = -0.05f;
    ground->receiveShadow = true;
    scene.root->add(ground);

    // Instanced props round a 150 m ring: 450 fences, 300 barriers, 2 × 170 trees, 1000 posts.
    auto box = boxGeometry();
    const std::pair<int, glm::vec3> sets[] = {{450, glm::vec3(0.8f)},
                                              {300, glm::vec3(0.8f, 0.1f, 0.1f)},
                                              {170, glm::vec3(0.1f, 0.5f, 0.1f)},
                                              {170, glm::vec3(0.4f, 0.25f, 0.1f)},
                                              {1000, glm::vec3(0.5f)}};
    // Each set gets its own ring, 12 further out than the last: 150, 162, 174, 186 and 198.
    float radius = 150.0f;
    for (const auto& [count, color] : sets) {
      auto props = gfx::Node::instanced(box, material(color), static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        // The scale applies first, then the move. The box becomes 2 high and is centred at y = 1,
        // so it spans 0 to 2 and rests on the ground. The write is by index, so the node must
        // already hold `count` matrices.
        props->instanceMatrices[static_cast<std::size_t>(i)] =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(std::cos(a) * radius, 1.0f, std::sin(a) * radius)),
                       glm::vec3(1.0f, 2.0f, 1.0f));
      }
      props->castShadow = props->receiveShadow = true;
      scene.root->add(props);
      radius += 12.0f;
    }
    // 300 single meshes (karts, item boxes, landmarks) sharing a handful of materials.
    std::shared_ptr<gfx::Material> palette[8];
    for (int i = 0; i < 8; ++i) palette[i] = material(glm::vec3(0.1f * i, 0.5f, 1.0f - 0.1f * i));
    for (int i = 0; i < 300; ++i) {
      auto mesh = gfx::Node::mesh(box, palette[i % 8]);
      // Twenty to a row, using integer division for the row: mesh 47 is column 7, row 2, at x = 42
      // - 60 = -18 and z = 12 - 45 = -33.
      mesh->position = glm::vec3((i % 20) * 6.0f - 60.0f, 1.0f, (i / 20) * 6.0f - 45.0f);
      mesh->castShadow = mesh->receiveShadow = true;
      scene.root->add(mesh);
    }
    // Clouds and a particle cloud.
    for (int k = 0; k < 14; ++k) {
      auto cloud = material(glm::vec3(1.0f));
      cloud->transparent = true;
      // A see-through sprite that wrote depth would hide whatever is drawn behind it later.
      cloud->depthWrite = false;
      cloud->opacity = 0.8f;
      cloud->fog = false;
      auto sprite = gfx::Node::sprite(cloud);
      const float a = 6.2831853f * static_cast<float>(k) / 14.0f;
      sprite->position = glm::vec3(480 * std::cos(a), 70, 480 * std::sin(a));
      sprite->scale = glm::vec3(160, 70, 1);
      scene.root->add(sprite);
    }
    auto sparks = std::make_shared<gfx::Geometry>();
    for (int i = 0; i < 70; ++i) sparks->positions.emplace_back(0.1f * i, 0.5f, 0.0f);
    // Marked dynamic because BM_RenderFrame touches this geometry before every frame.
    sparks->dynamic = true;
    auto spark = material(glm::vec3(0.5f, 0.8f, 1.0f));
    spark->transparent = true;
    spark->blending = gfx::Blending::Additive;
    spark->depthWrite = false;
    spark->size = 0.7f;
    // Must stay the last child added to the root: BM_RenderFrame reaches the particles through
    // children().back().
    scene.root->add(gfx::Node::points(sparks, spark));

    // Has to agree with the 1100 × 800 size set on the renderer, or the picture is stretched.
    camera.aspect = 1100.0f / 800.0f;
    // At 160 from the centre, between the first two rings, looking inwards so that the props and
    // meshes lie ahead.
    camera.position = glm::vec3(0, 8, -160);
    camera.lookAt(glm::vec3(0, 2, -140));
  }
};

void BM_RenderFrame(benchmark::State& state) {
  auto window = gfx::GlWindow::open({1100, 800, false, false, "bench"});
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 window");
    return;
  }
  // Declared after the window, as the renderer is, so both are destroyed while the window still
  // exists.
  RaceScene race;
  gfx::RendererSettings settings;
  settings.shadows = state.range(0) != 0;
  settings.antialias = state.range(1) != 0;
  gfx::Renderer renderer(settings);
  renderer.setSize(1100, 800);
  renderer.setDrawableSize(1100, 800);
  renderer.render(race.scene, race.camera);  // uploads and program builds happen once, here
  // Waits for the warm-up frame to complete, so none of its work runs into the first timed
  // iteration.
  glFinish();
  for (auto _ : state) {
    race.scene.root->children().back()->geometry->touch();  // the particles stream every frame
    renderer.render(race.scene, race.camera);
    // GL calls may return before the drawing is done. Waiting here makes each iteration cover the
    // whole frame, which is why the benchmark is measured in real time.
    glFinish();
  }
  // Both counts describe the last frame rendered, not a sum over the run.
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["shadowDraws"] = renderer.stats().shadowDrawCalls;
  state.SetLabel(renderer.rendererName());
}
// Arguments: shadows on/off, antialiasing on/off.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"shadows", "msaa"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Gathering and sorting the same scene, without any GL.
void BM_RenderGather(benchmark::State& state) {
  // No window is opened, so this also runs on a machine where BM_RenderFrame is skipped.
  RaceScene race;
  // One list is rebuilt in every iteration, as opposed to timing a fresh list each time.
  gfx::RenderList list;
  for (auto _ : state) {
    list.build(race.scene, race.camera, true);
    benchmark::DoNotOptimize(list.opaque().data());
  }
}
BENCHMARK(BM_RenderGather)->Unit(benchmark::kMicrosecond);

}  // namespace
