// The built-in models as the game itself loads them: through the glTF loader of the model cache,
// with the content folder as the only source of files. Every model must load without warnings (so
// the karts' external palette resolves), keep its node names, and colour every mesh through the
// palette texture with nearest filtering, so cells never blend into each other.
#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
