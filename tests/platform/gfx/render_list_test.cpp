// Gathering a frame without a GPU: what is drawn, in which order, and with which program.
#include <gtest/gtest.h>

#include "platform/gfx/render_list.h"

namespace gfx {
namespace {

NodePtr meshAt(float z, bool transparent) {
  auto material = std::make_shared<Material>();
  material->transparent = transparent;
  auto node = Node::mesh(std::make_shared<Geometry>(), material);
  node->position.z = z;
  return node;
}

TEST(RenderListTest, HiddenSubtreesAreSkippedAndTransparentItemsSortBackToFront) {
  Scene scene;
  Camera camera;
  camera.position = glm::vec3(0, 0, 10);
  camera.lookAt(glm::vec3(0));
  auto hidden = Node::group();
  hidden->visible = false;
  hidden->add(meshAt(0, false));
  scene.root->add(hidden);
  auto nearItem = meshAt(5, true), farItem = meshAt(-5, true), middle = meshAt(0, true);
  for (auto& n : {nearItem, farItem, middle}) scene.root->add(n);
  scene.root->add(meshAt(0, false));

  RenderList list;
  list.build(scene, camera, true);
  EXPECT_EQ(list.opaque().size(), 1u);
  ASSERT_EQ(list.transparent().size(), 3u);
  EXPECT_EQ(list.transparent()[0].node, farItem.get());
  EXPECT_EQ(list.transparent()[1].node, middle.get());
  EXPECT_EQ(list.transparent()[2].node, nearItem.get());

  middle->renderOrder = -1;  // render order comes before distance
  list.build(scene, camera, true);
  EXPECT_EQ(list.transparent()[0].node, middle.get());
}

TEST(RenderListTest, ShadowCastersAndReceiversFollowTheSwitch) {
  Scene scene;
  auto caster = meshAt(0, false);
  caster->castShadow = caster->receiveShadow = true;
  scene.root->add(caster);
  auto sun = std::make_shared<Node>(NodeKind::DirectionalLight);
  sun->directional.castShadow = true;
  scene.root->add(sun);

  RenderList list;
  list.build(scene, Camera{}, true);
  EXPECT_EQ(list.shadowCasters().size(), 1u);
  EXPECT_EQ(list.lights().shadowIndex, 0);
  EXPECT_TRUE(list.opaque()[0].key & kFeatureShadows);
  list.build(scene, Camera{}, false);
  EXPECT_TRUE(list.shadowCasters().empty());
  EXPECT_FALSE(list.opaque()[0].key & kFeatureShadows);
}

TEST(RenderListTest, SpritesAndPointsAreNeverLit) {
  auto lambert = std::make_shared<Material>();
  auto geometry = std::make_shared<Geometry>();
  EXPECT_FALSE(shaderKeyFor(*Node::sprite(lambert), *lambert, true, true) & kFeatureLambert);
  EXPECT_FALSE(shaderKeyFor(*Node::points(geometry, lambert), *lambert, true, true) & kFeatureLambert);
  EXPECT_TRUE(shaderKeyFor(*Node::mesh(geometry, lambert), *lambert, false, false) & kFeatureLambert);
}

}  // namespace
}  // namespace gfx
