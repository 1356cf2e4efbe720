#include "fake_models.h"

#include <memory>

namespace world::testing {

gfx::NodePtr FakeModels::makeModel(const std::string& name, glm::vec3 min, glm::vec3 max) {
  auto root = gfx::Node::group(name);
  const glm::vec3 mid = (min + max) * 0.5f;
  // Lower and upper half of the box as two meshes with their own materials.
  const glm::vec3 halves[2][2] = {{min, {max.x, mid.y, max.z}}, {{min.x, mid.y, min.z}, max}};
  for (int k = 0; k < 2; ++k) {
    auto geometry = std::make_shared<gfx::Geometry>();
    const glm::vec3 a = halves[k][0], b = halves[k][1];
    // The bits of c pick the corner: 1 for x, 2 for y, 4 for z. c = 5 gives (b.x, a.y, b.z).
    for (int c = 0; c < 8; ++c)
      geometry->positions.emplace_back(c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z);
    auto material = std::make_shared<gfx::Material>();
    auto mesh = gfx::Node::mesh(geometry, material, name + (k == 0 ? "-base" : "-top"));
    mesh->castShadow = mesh->receiveShadow = true;
    root->add(mesh);
  }
  return root;
}

void FakeModels::copy(const std::string& name, CopyDone done) {
  ++requests[name];
  gfx::NodePtr model;
  if (!failing.count(name)) {
    // Prop-like extents: about one unit, off-centre, standing on y = 0.
    model = name == "overheadLights" ? makeModel(name, {-0.48f, -0.01f, -0.65f}, {0.78f, 0.684f, -0.46f})
                                     : makeModel(name, {-0.35f, -0.01f, -0.684f}, {0.65f, 0.49f, -0.65f});
    // The fence, as in the game's content, has a plainer version of itself for drawing far off.
    if (name == "fenceStraight")
      model->lods.push_back(makeModel(name + "-far", {-0.35f, -0.01f, -0.684f}, {0.65f, 0.49f, -0.65f}));
  }
  queue_.post([model, done = std::move(done)] { done(model); });
}

}  // namespace world::testing
