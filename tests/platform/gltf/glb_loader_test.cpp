// Loading binary glTF: node names and transforms, meshes and their materials, embedded and
// external textures, content paths, and damaged files.
#include <gtest/gtest.h>

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "glb_builder.h"
#include "platform/gltf/content_path.h"
#include "platform/gltf/glb_loader.h"

namespace gltf {
namespace {

using testing::GlbBuilder;
using testing::solidPng;

struct Content {
  std::map<std::string, platform::Bytes> files;
  std::vector<std::string> asked;

  platform::ContentSource source() {
    return [this](std::string_view path) -> std::optional<platform::Bytes> {
      // Recorded before the lookup, so requests for files that do not exist show up too.
      asked.emplace_back(path);
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

// Compares element by element with a small tolerance, because a matrix rebuilt from translation,
// rotation and scale picks up rounding errors.
void expectNear(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
}

TEST(GlbLoaderTest, NodeNamesTransformsAndMeshesSurvive) {
  GlbBuilder b;
  const int red = b.addMaterial("red", {1, 0, 0, 1});
  const int blue = b.addMaterial("blue", {0, 0, 1, 0.5f});
  const int body = b.addMesh("body", {red, blue});
  // A tilted axis gives the quaternion four different non-zero parts, so a swapped component order
  // would show in the matrix.
  const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
  const int kart = b.addNode("kart-a", body);
  const int wheel = b.addNode("wheel-front-left", body, {0.277f, 0.21f, 0.324f}, turn, {2, 2, 2});
  const glm::mat4 matrix = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), 1.2f, glm::vec3(0, 0, 1));
  const int driver = b.addMatrixNode("character", matrix);
  b.addChild(kart, wheel);
  b.addChild(kart, driver);
  b.setRoots({kart});
  Content content;
  const LoadedModel loaded = loadGlb(b.build(), "models", content.source());
  ASSERT_TRUE(loaded.root) << loaded.error;

  gfx::Node* k = loaded.root->find("kart-a");
  gfx::Node* w = loaded.root->find("wheel-front-left");
  gfx::Node* d = loaded.root->find("character");
  ASSERT_TRUE(k && w && d);
  EXPECT_EQ(w->parent(), k);
  // Scale is applied first, then rotation, then translation, which is the order glTF prescribes.
  const glm::mat4 expected = glm::scale(
      glm::translate(glm::mat4(1.0f), glm::vec3(0.277f, 0.21f, 0.324f)) * glm::mat4_cast(turn), glm::vec3(2.0f));
  expectNear(w->localMatrix(), expected);
  expectNear(d->localMatrix(), matrix);

  // Two primitives: two mesh children, each with its own material; the wheel shares the body's.
  std::vector<gfx::Node*> meshes;
  // The wheel and the character are children of the kart as well, so the primitives have to be
  // picked out by kind.
  for (const auto& c : k->children())
    if (c->kind == gfx::NodeKind::Mesh) meshes.push_back(c.get());
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0]->material->name, "red");
  EXPECT_EQ(meshes[1]->material->name, "blue");
  EXPECT_FLOAT_EQ(meshes[1]->material->opacity, 0.5f);
  EXPECT_EQ(meshes[0]->geometry->positions.size(), 3u);
  EXPECT_EQ(meshes[0]->geometry->indices, (std::vector<std::uint32_t>{0, 1, 2}));
  // These compare the objects themselves, not their contents: two nodes that use the same glTF
  // mesh must share one geometry and one material.
  EXPECT_EQ(w->children()[0]->geometry, meshes[0]->geometry);
  EXPECT_EQ(w->children()[0]->material, meshes[0]->material);
}

TEST(GlbLoaderTest, TexturesComeEmbeddedOrByRelativePathThroughTheContent) {
  GlbBuilder b;
  // Textures are numbered in the order they are added, 0 to 3, and the names array below is
  // indexed by those numbers.
  const int embedded = b.addTexture(b.addEmbeddedImage(solidPng(2, 2, {255, 0, 0, 255})), true);
  const int external = b.addTexture(b.addExternalImage("Textures/colormap.png"));
  const int missing = b.addTexture(b.addExternalImage("Textures/none.png"));
  const int escaping = b.addTexture(b.addExternalImage("../../secret.png"));
  const int root = b.addNode("root");
  // One node per texture, named after it; the texture with the external file is also unlit.
  const std::string names[] = {"embedded", "external", "missing", "escaping"};
  for (int texture : {embedded, external, missing, escaping}) {
    const int mesh = b.addMesh("m", {b.addMaterial(names[texture], {1, 1, 1, 1}, texture, texture == external)});
    b.addChild(root, b.addNode(names[texture], mesh));
  }
  b.setRoots({root});
  Content content;
  content.files["models/Textures/colormap.png"] = solidPng(4, 2, {0, 255, 0, 255});
  // This file really exists at the top of the content. A resolver that merely stopped at the top
  // on surplus ".." steps would find it, so the test would notice.
  content.files["secret.png"] = solidPng(1, 1, {1, 2, 3, 255});
  const LoadedModel loaded = loadGlb(b.build(), "models", content.source());
  ASSERT_TRUE(loaded.root) << loaded.error;

  // Each named node has a single-primitive mesh, so its first child carries the material.
  auto materialOf = [&](int texture) { return loaded.root->find(names[texture])->children()[0]->material; };
  const auto red = materialOf(embedded)->map;
  ASSERT_TRUE(red);
  EXPECT_EQ(red->width, 2);
  EXPECT_EQ(red->rgba[0], 255);
  EXPECT_TRUE(red->nearest);
  // Base colour textures hold sRGB values in glTF, and their first row belongs at v = 0, hence no
  // flip.
  EXPECT_TRUE(red->srgb);
  EXPECT_FALSE(red->flipY);
  const auto green = materialOf(external)->map;
  ASSERT_TRUE(green);
  // The width of 4 tells the external picture from the embedded one, which is 2 wide.
  EXPECT_EQ(green->width, 4);
  EXPECT_EQ(green->rgba[1], 255);
  EXPECT_EQ(materialOf(external)->kind, gfx::MaterialKind::Unlit);
  // A missing texture leaves the model drawable and says so; nothing outside the model's folder
  // is ever looked up.
  EXPECT_FALSE(materialOf(missing)->map);
  EXPECT_FALSE(materialOf(escaping)->map);
  EXPECT_NE(loaded.warnings.find("none.png"), std::string::npos);
  // The escaping path must be refused before the content is asked, not just fail to be found.
  for (const auto& path : content.asked) EXPECT_EQ(path.rfind("models/", 0), 0u) << path;
}

// MSFT_lod: the named nodes hang off the node as its stand-ins, outside the tree. A list that
// names the node itself, one of its children or no node at all loses only those entries.
TEST(GlbLoaderTest, LevelsOfDetailHangOffTheirNodeAndBadEntriesAreDropped) {
  GlbBuilder b;
  const int full = b.addNode("fence", b.addMesh("full", {-1}));
  const int plain = b.addNode("fence-lod1", b.addMesh("plain", {-1}), {0, 1, 0});
  const int post = b.addNode("post", b.addMesh("post", {-1}));
  b.addChild(full, post);
  b.setRoots({full});
  b.doc["nodes"][full]["extensions"]["MSFT_lod"]["ids"] = {plain, full, post, 99, "x"};
  Content content;
  const LoadedModel loaded = loadGlb(b.build(), "models", content.source());
  ASSERT_TRUE(loaded.root) << loaded.error;
  EXPECT_FALSE(loaded.warnings.empty());
  gfx::Node* fence = loaded.root->find("fence");
  ASSERT_TRUE(fence);
  ASSERT_EQ(fence->lods.size(), 1u);
  const gfx::Node& stand = *fence->lods[0];
  EXPECT_EQ(stand.name, "fence-lod1");
  EXPECT_EQ(stand.position, glm::vec3(0, 1, 0));
  ASSERT_EQ(stand.children().size(), 1u);
  EXPECT_EQ(stand.children()[0]->name, "plain");
  EXPECT_EQ(loaded.root->find("fence-lod1"), nullptr);  // not in the tree

  // A copy keeps its own stand-ins.
  const gfx::NodePtr copy = loaded.root->clone();
  ASSERT_EQ(copy->find("fence")->lods.size(), 1u);
  EXPECT_NE(copy->find("fence")->lods[0].get(), &stand);
  EXPECT_EQ(copy->find("fence")->lods[0]->children()[0]->geometry, stand.children()[0]->geometry);
}

// There are two outcomes. Damage to the container gives no root and an error, while damage inside
// a readable document still gives a root, with a warning about what was lost.
TEST(GlbLoaderTest, DamagedFilesFailOrLoseOnlyTheDamagedPart) {
  struct Case {
    const char* what;
    std::function<platform::Bytes()> bytes;
    bool loads;
  };
  // Returns a new builder each time, so each case damages its own copy. It holds one node with one
  // triangle and the default material, whose accessors 0 to 3 are positions, normals, texture
  // coordinates and indices.
  auto valid = [] {
    GlbBuilder b;
    b.setRoots({b.addNode("a", b.addMesh("m", {-1}))});
    return b;
  };
  const Case cases[] = {
      {"empty", [] { return platform::Bytes(); }, false},
      {"not glTF", [] { return platform::Bytes(64, 0x5a); }, false},
      {"cut short",
       [&] {
         auto bytes = valid().build();
         // The header still announces the full length, which the remaining half cannot supply.
         bytes.resize(bytes.size() / 2);
         return bytes;
       },
       false},
      {"accessor past the buffer",
       [&] {
         auto b = valid();
         // A million positions of 12 bytes each would need 12 MB, but the view has 36 bytes.
         b.doc["accessors"][0]["count"] = 1000000;
         return b.build();
       },
       true},
      {"texture coordinates past the buffer",
       [&] {
         auto b = valid();
         b.doc["accessors"][2]["byteOffset"] = 1u << 30;
         return b.build();
       },
       true},
      {"index past the vertices",
       [&] {
         auto b = valid();
         b.doc["accessors"][3]["componentType"] = 5125;  // reads the 16-bit pair 0, 1 as 65536
         // Two 32-bit values fill the 8-byte view exactly, so the read stays in bounds. The values
         // are 65536 and 2, and the first lies far beyond the three vertices.
         b.doc["accessors"][3]["count"] = 2;
         return b.build();
       },
       true},
      {"node cycle",
       [&] {
         auto b = valid();
         // Node 0 becomes its own child, so a loader that followed children without remembering
         // its path would never finish.
         b.addChild(0, 0);
         return b.build();
       },
       true},
      {"missing node",
       [&] {
         auto b = valid();
         // Only node 0 exists. The root list names 7 as well, and the valid root must still load.
         b.setRoots({0, 7});
         return b.build();
       },
       true},
  };
  Content content;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadedModel loaded = loadGlb(c.bytes(), "models", content.source());
    EXPECT_EQ(loaded.root != nullptr, c.loads) << loaded.error;
    // A file that loads has to explain itself in its warnings, one that fails in its error.
    EXPECT_FALSE((c.loads ? loaded.warnings : loaded.error).empty());
  }
}

// A ".." removes one folder: from "models", "../fonts/x.woff2" becomes "fonts/x.woff2", while a
// second ".." has nothing left to remove and yields no path. Empty and "." parts are dropped and
// backslashes count as separators. Absolute paths, drive letters and an empty name are refused.
TEST(ContentPathTest, ResolvesInsideTheContentOnly) {
  struct Case {
    const char* folder;
    const char* relative;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"models", "Textures/colormap.png", "models/Textures/colormap.png"},
      {"models", "./a//b.png", "models/a/b.png"},
      {"models", "a\\b.png", "models/a/b.png"},
      {"models", "../fonts/x.woff2", "fonts/x.woff2"},
      {"models", "../../x.png", std::nullopt},
      {"models", "/etc/passwd", std::nullopt},
      {"models", "C:/x.png", std::nullopt},
      {"models", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(contentPath(c.folder, c.relative), c.expected) << c.relative;
}

}  // namespace
}  // namespace gltf
