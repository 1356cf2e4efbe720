// A steady frame allocates nothing: the draw lists, caches and GL state are reused from frame to
// frame, and streamed particles refill their buffers in place. Counted with a replaced global
// operator new, so only allocations made while the frame is drawn count.
#include <atomic>
#include <cstdlib>
#include <new>

#include <glm/gtc/matrix_transform.hpp>

#include "render_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// The replacements pair malloc with free on purpose; GCC reads the free inside an operator
// delete as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  if (void* p = operator new(size, std::nothrow)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace gfx::testing {
namespace {

using FrameAllocationTest = RenderTest;

TEST_F(FrameAllocationTest, ASteadyFrameAllocatesNothing) {
  scene.background = solidTexture(2, 4, {90, 160, 255, 255}, {220, 240, 255, 255});
  scene.fog = {true, glm::vec3(0.7f, 0.85f, 1.0f), 20.0f, 80.0f};
  NodePtr sun = addLights();
  sun->directional.castShadow = true;
  sun->directional.shadowMapSize = 256;
  auto floor = Node::mesh(floorQuad(40.0f), lambert(glm::vec3(0.3f, 0.6f, 0.2f)));
  floor->receiveShadow = true;
  scene.root->add(floor);
  auto props = Node::instanced(box(1.0f), lambert(glm::vec3(0.8f)), 50);
  for (std::size_t i = 0; i < 50; ++i)
    props->instanceMatrices[i] = glm::translate(
        glm::mat4(1.0f), glm::vec3(static_cast<float>(i % 10) - 5.0f, 0.5f, static_cast<float>(i / 10) - 2.0f));
  props->castShadow = props->receiveShadow = true;
  scene.root->add(props);
  auto cloud = unlit(glm::vec3(1.0f));
  cloud->transparent = true;
  cloud->depthWrite = false;
  auto sprite = Node::sprite(cloud);
  sprite->position = glm::vec3(0, 6, -10);
  scene.root->add(sprite);
  auto sparks = std::make_shared<Geometry>();
  sparks->positions.assign(40, glm::vec3(0.0f, 1.0f, 0.0f));
  sparks->dynamic = true;
  auto spark = unlit(glm::vec3(0.5f, 0.8f, 1.0f));
  spark->transparent = true;
  spark->blending = Blending::Additive;
  scene.root->add(Node::points(sparks, spark));
  camera.position = glm::vec3(0, 8, 16);
  camera.lookAt(glm::vec3(0));

  renderer = std::make_unique<Renderer>();
  renderer->setSize(64, 64);
  auto frame = [&](int i) {
    sparks->positions[static_cast<std::size_t>(i) % 40].y += 0.1f;  // the particles move every frame
    sparks->touch();
    renderer->render(scene, camera);
  };
  for (int i = 0; i < 3; ++i) frame(i);  // first frames upload and build programs

  allocations = 0;
  counting = true;
  for (int i = 3; i < 8; ++i) frame(i);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
  EXPECT_EQ(renderer->error(), "");
}

}  // namespace
}  // namespace gfx::testing
