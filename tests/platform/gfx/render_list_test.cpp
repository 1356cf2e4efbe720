// Gathering a frame without a GPU: what is drawn, in which order, and with which program.
#include <gtest/gtest.h>

#include "platform/gfx/render_list.h"

namespace gfx {
namespace {

// The geometry is empty because gathering needs only the node, its place and its material. Each
// call makes a new node, which lets the tests tell items apart by pointer.
NodePtr meshAt(float z, bool transparent) {
  auto material = std::make_shared<Material>();
  material->transparent = transparent;
  auto node = Node::mesh(std::make_shared<Geometry>(), material);
  node->position.z = z;
  return node;
}

// The camera looks down -z from z = 10, so the distances are 5 for nearItem, 10 for middle and 15
// for farItem. They are added as near, far, middle, an order that is neither the sorted one nor
// its reverse, so a list left unsorted would fail.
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
  // One opaque item: the mesh added last. The one under the hidden group must not be counted,
  // although only its parent was switched off.
  EXPECT_EQ(list.opaque().size(), 1u);
  ASSERT_EQ(list.transparent().size(), 3u);
  EXPECT_EQ(list.transparent()[0].node, farItem.get());
  EXPECT_EQ(list.transparent()[1].node, middle.get());
  EXPECT_EQ(list.transparent()[2].node, nearItem.get());

  // A lower order is drawn earlier, so middle now passes farItem even though it is nearer.
  middle->renderOrder = -1;  // render order comes before distance
  list.build(scene, camera, true);
  EXPECT_EQ(list.transparent()[0].node, middle.get());
}

// A ground plane centred under the camera reaches far beyond a kart standing ahead of it, so the
// kart is drawn first and hides the ground where it stands.
TEST(RenderListTest, OpaqueItemsGoNearestFirstByHowFarTheyReach) {
  // Origins lie 1 (ground), 5 (kart) and 30 (tree) from the camera. Adding the radii gives reaches
  // of 801, 6 and 31, which puts the ground last.
  Scene scene;
  Camera camera;
  camera.position = glm::vec3(0, 0, 10);
  camera.lookAt(glm::vec3(0));
  auto ground = meshAt(9, false), kart = meshAt(5, false), tree = meshAt(-20, false);
  for (auto& n : {ground, kart, tree}) scene.root->add(n);
  auto radius = [&](const Node* node) { return node == ground.get() ? 800.0f : 1.0f; };

  RenderList list;
  // The optional last argument replaces the sort distance of opaque items; here it is the depth of
  // the origin plus a bounding radius.
  list.build(scene, camera, true, [&](const DrawItem& item) { return item.depth + radius(item.node); });
  ASSERT_EQ(list.opaque().size(), 3u);
  EXPECT_EQ(list.opaque()[0].node, kart.get());
  EXPECT_EQ(list.opaque()[1].node, tree.get());
  EXPECT_EQ(list.opaque()[2].node, ground.get());

  // The same list is built again with the plain distances 1, 5 and 30, so the ground moves from
  // last to first.
  list.build(scene, camera, true);  // without bounds, by the distance of their origins
  EXPECT_EQ(list.opaque()[0].node, ground.get());
  EXPECT_EQ(list.opaque()[2].node, tree.get());

  // By reach alone the tree, at 31, would come after the kart, at 6.
  tree->renderOrder = -1;  // render order still comes first
  list.build(scene, camera, true, [&](const DrawItem& item) { return item.depth + radius(item.node); });
  EXPECT_EQ(list.opaque()[0].node, tree.get());
}

// The node both casts and receives, so one build shows its two effects: a place among the casters
// and the shadow bit in its shader key.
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
  // Only the switch changes; the node and the sun still ask for shadows. The empty caster list
  // also shows that a build drops what the previous one gathered.
  list.build(scene, Camera{}, false);
  EXPECT_TRUE(list.shadowCasters().empty());
  EXPECT_FALSE(list.opaque()[0].key & kFeatureShadows);
}

// Both flags are on for the sprite and the points and off for the mesh, yet only the mesh gets the
// Lambert bit. It thus follows from the kind of node together with the material, here a default
// one, and not from the flags.
TEST(RenderListTest, SpritesAndPointsAreNeverLit) {
  auto lambert = std::make_shared<Material>();
  auto geometry = std::make_shared<Geometry>();
  EXPECT_FALSE(shaderKeyFor(*Node::sprite(lambert), *lambert, true, true) & kFeatureLambert);
  EXPECT_FALSE(shaderKeyFor(*Node::points(geometry, lambert), *lambert, true, true) & kFeatureLambert);
  EXPECT_TRUE(shaderKeyFor(*Node::mesh(geometry, lambert), *lambert, false, false) & kFeatureLambert);
}

}  // namespace
}  // namespace gfx
