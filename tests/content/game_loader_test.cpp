// The built-in models as the game itself loads them: through the glTF loader of the model cache,
// with the content folder as the only source of files. Every model must load without warnings (so
// the karts' external palette resolves), keep its node names, and colour every mesh through the
// palette texture with nearest filtering, so cells never blend into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "content/start_lamps.h"
#include "platform/gltf/glb_loader.h"
#include "tests/content/content_paths.h"

namespace {

using content_test::contentDir;

std::optional<platform::Bytes> readContent(std::string_view path) {
  std::ifstream file(contentDir() / std::string(path), std::ios::binary);
  if (!file) return std::nullopt;
  return platform::Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class GameLoader : public ::testing::TestWithParam<std::string_view> {};

TEST_P(GameLoader, LoadsCleanlyWithThePaletteTexture) {
  const std::string name(GetParam());
  const auto bytes = readContent("models/" + name + ".glb");
  ASSERT_TRUE(bytes.has_value());
  const gltf::LoadedModel model = gltf::loadGlb(*bytes, "models", readContent);
  ASSERT_NE(model.root, nullptr) << model.error;
  EXPECT_TRUE(model.warnings.empty()) << model.warnings;
  int meshes = 0;
  model.root->traverse([&](const gfx::Node& node) {
    if (node.kind != gfx::NodeKind::Mesh) return;
    ++meshes;
    ASSERT_NE(node.material, nullptr);
    ASSERT_NE(node.material->map, nullptr) << node.name << " has no colour texture";
    EXPECT_EQ(node.material->map->width, 64);
    EXPECT_EQ(node.material->map->height, 128);
    EXPECT_TRUE(node.material->map->nearest);
    EXPECT_EQ(node.material->color, glm::vec3(1.0f)) << "white, so a kart's paint shows the model as drawn";
  });
  EXPECT_GT(meshes, 0);
  if (name.rfind("kart-", 0) == 0) {
    for (const char* part :
         {"wheel-front-left", "wheel-front-right", "wheel-back-left", "wheel-back-right", "character"}) {
      EXPECT_NE(model.root->find(part), nullptr) << part;
    }
    EXPECT_NE(model.root->find(name), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, GameLoader, ::testing::ValuesIn(content::kModelNames));

// The start gantry's lamps are nodes of their own, each holding only a glowing lens, so hiding one
// leaves the gantry whole with that lamp dark.
TEST(GantryModel, EachStartLampIsAGlowingNodeOfItsOwn) {
  const auto bytes = readContent("models/overheadLights.glb");
  ASSERT_TRUE(bytes.has_value());
  const gltf::LoadedModel model = gltf::loadGlb(*bytes, "models", readContent);
  ASSERT_NE(model.root, nullptr) << model.error;
  std::vector<std::string> lamps(content::kStartRedLamps.begin(), content::kStartRedLamps.end());
  lamps.emplace_back(content::kStartGreenLamp);
  std::vector<const gfx::Node*> lampNodes;
  for (const std::string& name : lamps) {
    gfx::Node* lamp = model.root->find(name);
    ASSERT_NE(lamp, nullptr) << name;
    lampNodes.push_back(lamp);
    int meshes = 0;
    lamp->traverse([&](const gfx::Node& node) {
      if (node.kind != gfx::NodeKind::Mesh) return;
      ++meshes;
      EXPECT_NE(node.material->emissiveMap, nullptr) << name << " has a mesh that does not glow";
    });
    EXPECT_GT(meshes, 0) << name;
  }
  // The rest of the gantry (beam, posts, housings, dark lenses) stays when every lamp is hidden.
  int rest = 0;
  std::function<void(const gfx::Node&)> visit = [&](const gfx::Node& node) {
    if (std::find(lampNodes.begin(), lampNodes.end(), &node) != lampNodes.end()) return;
    if (node.kind == gfx::NodeKind::Mesh) ++rest;
    for (const auto& child : node.children()) visit(*child);
  };
  visit(*model.root);
  EXPECT_GT(rest, 0);
}

}  // namespace
