#include "world/prop_bounds.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace world {
namespace {

std::shared_ptr<gfx::Geometry> unitCube() {
  auto g = std::make_shared<gfx::Geometry>();
  g->positions = {{-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
  return g;
}

void expectBox(const PropBox& box, glm::vec3 min, glm::vec3 max) {
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(box.min[a], min[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(box.max[a], max[a], 1e-4f) << "axis " << a;
  }
}

// A scenery group moved 100 m along x holding a single grandstand copy (scaled, turned a quarter
// round, standing on a sub-mesh), two instanced trees with their plainer far-off twin, and the
// gantry over the road.
TEST(PropBoundsTest, EveryCopyOfEveryMeshInTheSceneCoordinatesButTheGantryAndFarOffTwins) {
  auto scenery = gfx::Node::group("scenery");
  scenery->position = glm::vec3(100.0f, 0.0f, 0.0f);

  auto stand = gfx::Node::group("grandstand");
  stand->position = glm::vec3(0.0f, 0.0f, 10.0f);
  stand->rotation = glm::vec3(0.0f, glm::radians(90.0f), 0.0f);
  stand->scale = glm::vec3(2.0f);
  auto seats = gfx::Node::mesh(unitCube(), nullptr, "seats");
  seats->scale = glm::vec3(4.0f, 1.0f, 1.0f);  // long along its own x, which the turn lays along z
  stand->add(seats);
  scenery->add(stand);

  auto trees = gfx::Node::instanced(unitCube(), nullptr, 2, "tree");
  trees->instanceMatrices[0] = glm::translate(glm::mat4(1.0f), glm::vec3(-20.0f, 0.0f, 0.0f));
  trees->instanceMatrices[1] =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(20.0f, 0.0f, 0.0f)), glm::vec3(3.0f));
  scenery->add(trees);
  auto farTrees = gfx::Node::instanced(unitCube(), nullptr, 2, "tree");
  farTrees->drawFrom = 40.0f;
  farTrees->instanceMatrices = trees->instanceMatrices;
  scenery->add(farTrees);

  auto gantry = gfx::Node::group("gantry");
  gantry->add(gfx::Node::mesh(unitCube(), nullptr, "beam"));
  scenery->add(gantry);
  scenery->add(gfx::Node::mesh(std::make_shared<gfx::Geometry>(), nullptr, "empty"));

  const std::vector<PropBox> boxes = propBoxes(*scenery);
  ASSERT_EQ(boxes.size(), 3u);
  expectBox(boxes[0], {99.0f, 0.0f, 6.0f}, {101.0f, 2.0f, 14.0f});
  expectBox(boxes[1], {79.5f, 0.0f, -0.5f}, {80.5f, 1.0f, 0.5f});
  expectBox(boxes[2], {118.5f, 0.0f, -1.5f}, {121.5f, 3.0f, 1.5f});
}

}  // namespace
}  // namespace world
