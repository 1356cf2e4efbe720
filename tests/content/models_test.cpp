// Every model loads with a glTF reader and has what the game relies on: the karts' node names,
// forward axis, size and wheel hubs, the props' extents (placement depends on their offsets), the
// texture links, and a clean report from the Khronos validator.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

#include <tiny_gltf.h>

#include "content/gen/gltf_reader.h"
#include "tests/content/content_paths.h"

namespace fs = std::filesystem;
using content::Bounds;
using content::GltfFile;
using content_test::kKartIds;
using content_test::modelPath;

namespace {

// One row of expected data for a placed prop. The name finds the file through modelPath, must
// equal the root node's name and also becomes the PropModel test's name, while min and max are
// opposite corners of the box in the model's own coordinates. A new row gives the prop a run in
// both EveryModel and PropModel.
struct Extents {
  const char* name;
  glm::vec3 min, max;
};

// Extents the scenery placement is built around (model units).
const Extents kPropExtents[] = {
    {"fenceStraight", {-0.35f, -0.01f, -0.684f}, {0.65f, 0.49f, -0.65f}},
    {"barrierRed", {-0.35f, -0.01f, -0.773f}, {-0.1f, 0.121f, -0.65f}},
    {"barrierWhite", {-0.35f, -0.01f, -0.773f}, {-0.1f, 0.121f, -0.65f}},
    {"treeLarge", {-0.528f, -0.01f, -0.856f}, {-0.172f, 1.497f, -0.444f}},
    {"treeSmall", {-0.477f, -0.01f, -0.796f}, {-0.223f, 1.06f, -0.504f}},
    {"lightPostLarge", {-0.54f, -0.01f, -0.668f}, {-0.16f, 0.786f, -0.571f}},
    {"overheadLights", {-0.48f, -0.01f, -0.65f}, {0.78f, 0.684f, -0.46f}},
    {"grandStandCovered", {-0.35f, -0.01f, -1.65f}, {0.65f, 1.176f, -0.63f}},
    {"tentLong", {-0.35f, -0.01f, -1.65f}, {1.65f, 0.69f, -0.65f}},
    {"flagRed", {-0.35f, -0.01f, -0.685f}, {-0.153f, 1.24f, -0.65f}},
    {"flagGreen", {-0.35f, -0.01f, -0.685f}, {-0.153f, 1.24f, -0.65f}},
    {"flagCheckers", {-0.35f, -0.01f, -0.685f}, {-0.153f, 1.24f, -0.65f}},
    {"bannerTowerRed", {-0.35f, -0.01f, -1.035f}, {0.035f, 1.236f, -0.65f}},
    {"bannerTowerGreen", {-0.35f, -0.01f, -1.035f}, {0.035f, 1.236f, -0.65f}},
};

// These have no exact extents to meet. They go through EveryModel and the validator by way of
// allModels, and UnplacedProps checks only their base height and rough scale.
const char* const kUnplacedProps[] = {"billboard", "grandStand", "pitsGarage", "pylon", "tent"};

// Within 3 % of the model's largest dimension: the placement tolerates that much.
void expectNear(const glm::vec3& got, const glm::vec3& want, float size, const std::string& what) {
  // Each axis gets the same absolute tolerance, so a thin side is judged by the scale the caller
  // passes and not by its own length.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(got[axis], want[axis], 0.03f * size) << what << " axis " << axis;
  }
}

// Maps each node name to its world matrix, whose fourth column is the position the kart tests
// read. Nodes that share a name overwrite one another and the last one visited stays.
std::map<std::string, glm::mat4> worldTransforms(const GltfFile& file) {
  std::map<std::string, glm::mat4> out;
  file.forEachNode([&](const tinygltf::Node& node, const glm::mat4& world, int) { out[node.name] = world; });
  return out;
}

// Extents of one node's own mesh in its own frame.
Bounds meshBounds(const tinygltf::Model& model, const tinygltf::Node& node) {
  Bounds bounds;
  // A mesh index of -1 means the node has no mesh, so the caller gets a Bounds with no points
  // added. The wheel test checks valid() before it uses the result.
  if (node.mesh < 0) return bounds;
  for (const auto& primitive : model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
    // Reads the minimum and maximum that the accessor declares, not the vertices. glTF requires
    // both for POSITION, and at() throws if a primitive has no such attribute.
    const auto& accessor = model.accessors[static_cast<std::size_t>(primitive.attributes.at("POSITION"))];
    bounds.add({static_cast<float>(accessor.minValues[0]), static_cast<float>(accessor.minValues[1]),
                static_cast<float>(accessor.minValues[2])});
    bounds.add({static_cast<float>(accessor.maxValues[0]), static_cast<float>(accessor.maxValues[1]),
                static_cast<float>(accessor.maxValues[2])});
  }
  return bounds;
}

class EveryModel : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryModel, LoadsWithTexturedMeshes) {
  const GltfFile file(modelPath(GetParam()));
  ASSERT_TRUE(file.ok()) << file.error();
  const tinygltf::Model& model = file.gltf();
  ASSERT_FALSE(model.meshes.empty());
  for (const auto& mesh : model.meshes) {
    for (const auto& primitive : mesh.primitives) {
      for (const char* attribute : {"POSITION", "NORMAL", "TEXCOORD_0"}) {
        EXPECT_TRUE(primitive.attributes.count(attribute)) << mesh.name << " lacks " << attribute;
      }
      // Fatal because the value indexes the materials next, and a primitive that names no material
      // has -1 here.
      ASSERT_GE(primitive.material, 0);
      const auto& material = model.materials[static_cast<std::size_t>(primitive.material)];
      // Index 0 is the first texture in the file, and an untextured material would have -1.
      // Together with the single image asserted below, this ties the whole model to one picture.
      EXPECT_EQ(material.pbrMetallicRoughness.baseColorTexture.index, 0);
    }
  }
  ASSERT_EQ(model.images.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  const bool kart = GetParam().rfind("kart-", 0) == 0;
  if (kart) {
    // The karts share the palette file beside them.
    EXPECT_EQ(model.images[0].uri, "Textures/colormap.png");
  } else {
    // Scenery carries its texture inside the file.
    EXPECT_TRUE(model.images[0].uri.empty());
    // An image stored in the file's own buffer is named by its buffer view, which stays -1 when
    // the image comes from a URI.
    EXPECT_GE(model.images[0].bufferView, 0);
  }
  EXPECT_GT(model.images[0].width, 0) << "texture was not decoded";
  // The bounds declared by the accessors agree with the vertices themselves.
  Bounds fromVertices;
  for (const auto& t : file.triangles())
    for (const auto& p : t.p) fromVertices.add(p);
  // The kart and prop tests measure only these declared bounds, so they mean something only while
  // this agreement holds. Passing a size of 0.01 sets the tolerance to 0.0003 units.
  const Bounds declared = file.accessorBounds();
  expectNear(fromVertices.min, declared.min, 0.01f, "min");
  expectNear(fromVertices.max, declared.max, 0.01f, "max");
}

// Karts come first, then placed props, then unplaced ones. EveryModel and the validator test both
// take their list from here, so a model left out of these tables gets neither check.
std::vector<std::string> allModels() {
  std::vector<std::string> out(std::begin(kKartIds), std::end(kKartIds));
  for (const Extents& e : kPropExtents) out.emplace_back(e.name);
  for (const char* name : kUnplacedProps) out.emplace_back(name);
  return out;
}
INSTANTIATE_TEST_SUITE_P(Content, EveryModel, ::testing::ValuesIn(allModels()));

class KartModel : public ::testing::TestWithParam<std::string> {};

TEST_P(KartModel, BodyNodeHoldsWheelsAndDriver) {
  const GltfFile file(modelPath(GetParam()));
  ASSERT_TRUE(file.ok()) << file.error();
  const tinygltf::Model& model = file.gltf();
  const auto& scene = model.scenes[0];
  ASSERT_EQ(scene.nodes.size(), 1u);
  const tinygltf::Node& body = model.nodes[static_cast<std::size_t>(scene.nodes[0])];
  EXPECT_EQ(body.name, GetParam());
  EXPECT_GE(body.mesh, 0) << "the body mesh sits on the kart's own node";
  std::set<std::string> children;
  for (int child : body.children) children.insert(model.nodes[static_cast<std::size_t>(child)].name);
  // Comparing whole sets fails on an extra child as well as a missing one. A set drops repeated
  // names, so a doubled wheel shows up in the count of four in WheelsTurnAboutTheirOwnAxle
  // instead.
  EXPECT_EQ(children, (std::set<std::string>{"wheel-front-left", "wheel-front-right", "wheel-back-left",
                                             "wheel-back-right", "character"}));
}

TEST_P(KartModel, SizeAndWheelHubsMatchTheDrivingModel) {
  const GltfFile file(modelPath(GetParam()));
  ASSERT_TRUE(file.ok()) << file.error();
  const Bounds bounds = file.accessorBounds();
  EXPECT_NEAR(bounds.size().x, 0.97f, 0.02f);
  EXPECT_NEAR(bounds.size().y, 1.33f, 0.02f);
  EXPECT_NEAR(bounds.size().z, 1.43f, 0.02f);
  EXPECT_NEAR(bounds.min.y, 0.0f, 0.005f) << "the tyres stand on the ground";
  EXPECT_NEAR(bounds.centre().x, 0.0f, 0.01f);

  // Forward is +z and the kart's left is +x (y up), so the front wheels sit at +z and the left ones
  // at +x.
  const std::map<std::string, glm::vec3> hubs = {
      {"wheel-front-left", {0.277f, 0.21f, 0.324f}},
      {"wheel-front-right", {-0.277f, 0.21f, 0.324f}},
      {"wheel-back-left", {0.277f, 0.21f, -0.361f}},
      {"wheel-back-right", {-0.277f, 0.21f, -0.361f}},
  };
  const auto world = worldTransforms(file);
  for (const auto& [name, hub] : hubs) {
    ASSERT_TRUE(world.count(name)) << name;
    // Column 3 of the world matrix is its translation, which is where the wheel's own origin
    // lands.
    const glm::vec3 at(world.at(name)[3]);
    // A size of 0.1 allows 0.003 units on each axis, far tighter than the prop extents.
    expectNear(at, hub, 0.1f, name);
  }
}

TEST_P(KartModel, WheelsTurnAboutTheirOwnAxle) {
  const GltfFile file(modelPath(GetParam()));
  ASSERT_TRUE(file.ok()) << file.error();
  const tinygltf::Model& model = file.gltf();
  int wheels = 0;
  for (const auto& node : model.nodes) {
    if (node.name.rfind("wheel", 0) != 0) continue;
    ++wheels;
    const Bounds b = meshBounds(model, node);
    ASSERT_TRUE(b.valid()) << node.name;
    // Centred on the node's origin in y and z (the hub), round, and thin along the axle (x), so a
    // rotation about x spins it in place.
    EXPECT_NEAR(b.centre().y, 0.0f, 0.005f) << node.name;
    EXPECT_NEAR(b.centre().z, 0.0f, 0.005f) << node.name;
    EXPECT_NEAR(b.size().y, b.size().z, 0.01f) << node.name;
    // The radius equals the hub height of 0.21 in the test above. With the wheel centred on its
    // hub, the tyre's lowest point is therefore at 0.21 - 0.21 = 0, the ground.
    EXPECT_NEAR(b.max.y, 0.21f, 0.01f) << node.name;
    // With a diameter of about 0.42, the tyre must be narrower than about 0.315.
    EXPECT_LT(b.size().x, 0.75f * b.size().y) << node.name;
    // These vectors are empty when the file gives no such property, so the node may only be
    // translated. A resting rotation or scale would tilt or stretch the axle away from the kart's
    // x axis.
    EXPECT_TRUE(node.rotation.empty() && node.scale.empty() && node.matrix.empty()) << node.name;
  }
  EXPECT_EQ(wheels, 4);
}

TEST_P(KartModel, DriverSitsBetweenTheAxlesAndFacesForward) {
  const GltfFile file(modelPath(GetParam()));
  ASSERT_TRUE(file.ok()) << file.error();
  const tinygltf::Model& model = file.gltf();
  const auto world = worldTransforms(file);
  for (const auto& node : model.nodes) {
    if (node.name != "character") continue;
    const Bounds local = meshBounds(model, node);
    const glm::vec3 at(world.at("character")[3]);
    // The limits are the z positions of the back and front hubs. Adding just the translation to
    // the local box is right as long as neither the character nor its parent is rotated or scaled.
    EXPECT_GT(at.z + local.centre().z, -0.361f);
    EXPECT_LT(at.z + local.centre().z, 0.324f);
    // The driver's head is the top of the kart.
    EXPECT_NEAR(at.y + local.max.y, file.accessorBounds().max.y, 1e-3f);
    // Leaves at the first match, so reaching the end of the loop means the node is missing.
    return;
  }
  FAIL() << "no character node";
}

INSTANTIATE_TEST_SUITE_P(Content, KartModel, ::testing::ValuesIn(kKartIds));

class PropModel : public ::testing::TestWithParam<Extents> {};

TEST_P(PropModel, ExtentsMatchThePlacement) {
  const GltfFile file(modelPath(GetParam().name));
  ASSERT_TRUE(file.ok()) << file.error();
  const Bounds bounds = file.accessorBounds();
  const glm::vec3 size = GetParam().max - GetParam().min;
  // The allowance grows with the prop: treeLarge is 1.507 high, so each side may be off by about
  // 0.045, while barrierRed, 0.25 at its longest, may be off by only 0.0075.
  const float largest = std::max({size.x, size.y, size.z});
  expectNear(bounds.min, GetParam().min, largest, "min");
  expectNear(bounds.max, GetParam().max, largest, "max");
  // One root node named after the model.
  ASSERT_EQ(file.gltf().scenes[0].nodes.size(), 1u);
  EXPECT_EQ(file.gltf().nodes[static_cast<std::size_t>(file.gltf().scenes[0].nodes[0])].name, GetParam().name);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the prop names must keep to that.
INSTANTIATE_TEST_SUITE_P(Content, PropModel, ::testing::ValuesIn(kPropExtents),
                         [](const auto& info) { return std::string(info.param.name); });

// The fence names its plainer version through MSFT_lod: a node outside the scene that fills the same
// box, so the switch far off does not move it, with at most a third of the faces.
TEST(PropModels, TheFenceHasAPlainerStandInThatFillsTheSameBox) {
  const GltfFile file(modelPath("fenceStraight"));
  ASSERT_TRUE(file.ok()) << file.error();
  const tinygltf::Model& model = file.gltf();
  const tinygltf::Node& fence = model.nodes[static_cast<std::size_t>(model.scenes[0].nodes[0])];
  ASSERT_TRUE(fence.extensions.count("MSFT_lod"));
  const tinygltf::Value& ids = fence.extensions.at("MSFT_lod").Get("ids");
  ASSERT_EQ(ids.ArrayLen(), 1u);
  const tinygltf::Node& far = model.nodes[static_cast<std::size_t>(ids.Get(0).GetNumberAsInt())];
  // meshBounds leaves out the node's position, so the boxes compared below coincide in the world
  // only if both nodes have the same translation.
  EXPECT_EQ(far.translation, fence.translation);
  const Bounds full = meshBounds(model, fence), plain = meshBounds(model, far);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(plain.min[axis], full.min[axis], 1e-3f) << "axis " << axis;
    EXPECT_NEAR(plain.max[axis], full.max[axis], 1e-3f) << "axis " << axis;
  }
  // Counts three indices to a face, which holds for indexed triangle lists.
  auto faces = [&](const tinygltf::Node& node) {
    std::size_t n = 0;
    for (const auto& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
      n += model.accessors[static_cast<std::size_t>(p.indices)].count / 3;
    return n;
  };
  // For a fence of 30 faces, 10 pass (30 <= 30) and 11 fail (33 > 30).
  EXPECT_LE(faces(far) * 3, faces(fence));
}

TEST(UnplacedProps, StandOnTheGroundAtAMetreScale) {
  for (const char* name : kUnplacedProps) {
    const GltfFile file(modelPath(name));
    ASSERT_TRUE(file.ok()) << name << ": " << file.error();
    const Bounds b = file.accessorBounds();
    // The base sits at -0.01, the same as the lowest point of the placed props in kPropExtents.
    EXPECT_NEAR(b.min.y, -0.01f, 0.005f) << name;
    EXPECT_GT(b.size().y, 0.2f) << name;
    EXPECT_LT(std::max({b.size().x, b.size().y, b.size().z}), 2.5f) << name;
  }
}

TEST(ModelFiles, CorruptFilesAreReportedNotLoaded) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("skidlark-bad-glb-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ifstream in(modelPath("pylon"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The truncated case keeps the real file's opening bytes, so it gets further into the loader
  // than the other two, which have no glTF header at all.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty.glb", ""},
      {"truncated.glb", bytes.substr(0, bytes.size() / 2)},
      {"not-gltf.glb", "this is not a model"},
  };
  for (const auto& [name, data] : cases) {
    // The temporary stream closes at the end of this statement, so the data is on disk before
    // GltfFile opens it.
    std::ofstream(dir / name, std::ios::binary) << data;
    const GltfFile file(dir / name);
    EXPECT_FALSE(file.ok()) << name;
    EXPECT_FALSE(file.error().empty()) << name;
  }
  // The checks in the loop are non-fatal, so a failed case still gets here and the directory is
  // removed.
  fs::remove_all(dir);
}

// The Khronos validator (npm package gltf-validator) over every model; a broken file must fail it,
// so a passing run means something.
int runValidator(const std::vector<fs::path>& files, std::string& output) {
  // The command goes through a shell, so each path is quoted to survive spaces.
  std::string command =
      std::string("\"") + SKIDLARK_NODE + "\" \"" + SKIDLARK_CONTENT_SOURCES + "/validate-models.js\"";
  for (const auto& f : files) command += " \"" + f.string() + "\"";
  // Error output joins the same pipe, so a failed run's messages reach the caller's report and
  // also count towards its number of lines.
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  // A process ended by a signal has no exit code and gives -1, as does a failed popen. Neither can
  // be mistaken for the 0 or 1 that the callers expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ModelFiles, KhronosValidatorFindsNoErrors) {
  ASSERT_TRUE(std::string(SKIDLARK_NODE).size() > 0 && fs::exists(SKIDLARK_NODE)) << "node is not installed";
  std::vector<fs::path> files;
  for (const std::string& name : allModels()) files.push_back(modelPath(name));
  std::string output;
  EXPECT_EQ(runValidator(files, output), 0) << output;
  // Expects one line of output per file, so a model the script skipped would show even with an
  // exit code of 0.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), static_cast<long>(files.size())) << output;

  const fs::path broken = fs::temp_directory_path() / ("skidlark-broken-" + std::to_string(::getpid()) + ".glb");
  std::ofstream(broken, std::ios::binary) << "glTF not really";
  std::string brokenOutput;
  // Demands exactly 1, so a validator that could not be started, which gives -1 or the shell's
  // 127, does not pass for one that rejected the file.
  EXPECT_EQ(runValidator({broken}, brokenOutput), 1) << brokenOutput;
  fs::remove(broken);
}

}  // namespace
