/*
 * Keeps one static table that pairs each prop's name and extents with the functions that draw it,
 * and turns a row into a finished model on request. buildProp finds the row by name, runs its draw
 * function into a mesh builder, adds the far mesh and the child nodes where the row has them, and
 * fits the result to the row's extents. propTable hands out the infos of the same rows, so a prop
 * listed there can also be built.
 */
#include "content/gen/prop_models.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "content/gen/mesh_builder.h"

namespace content {
namespace {

struct PropRecipe {
  PropInfo info;
  // Must be set in each row, since buildProp calls it without a test and an empty std::function
  // throws when called. The two members below may stay null.
  std::function<void(MeshBuilder&)> draw;
  // A plainer version for drawing far off, fitted with the same transform as the full one.
  std::function<void(MeshBuilder&)> far = nullptr;
  // Parts that hang under the model's node by name, for the game to show or hide.
  std::function<std::vector<ModelNode>()> parts = nullptr;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Props in two variants share one builder through a lambda that fixes its argument, as tent does
// for "tent" and "tentLong".
const std::vector<PropRecipe>& recipes() {
  static const std::vector<PropRecipe> table = {
      {{"bannerTowerGreen", {-0.35f, -0.01f, -1.035f}, {0.035f, 1.236f, -0.65f}},
       [](MeshBuilder& b) { bannerTower(b, false); }},
      {{"bannerTowerRed", {-0.35f, -0.01f, -1.035f}, {0.035f, 1.236f, -0.65f}},
       [](MeshBuilder& b) { bannerTower(b, true); }},
      {{"barrierRed", {-0.35f, -0.01f, -0.773f}, {-0.1f, 0.121f, -0.65f}}, [](MeshBuilder& b) { barrier(b, true); }},
      {{"barrierWhite", {-0.35f, -0.01f, -0.773f}, {-0.1f, 0.121f, -0.65f}}, [](MeshBuilder& b) { barrier(b, false); }},
      {{"billboard", {-0.35f, -0.01f, -0.76f}, {1.65f, 1.1f, -0.65f}}, &billboard},
      {{"fenceStraight", {-0.35f, -0.01f, -0.684f}, {0.65f, 0.49f, -0.65f}}, &fenceStraight, &fenceStraightFar},
      {{"flagCheckers", {-0.35f, -0.01f, -0.685f}, {-0.153f, 1.24f, -0.65f}},
       [](MeshBuilder& b) { flag(b, "checkers"); }},
      {{"flagGreen", {-0.35f, -0.01f, -0.685f}, {-0.153f, 1.24f, -0.65f}},
       [](MeshBuilder& b) { flag(b, "flag-green"); }},
      {{"flagRed", {-0.35f, -0.01f, -0.685f}, {-0.153f, 1.24f, -0.65f}}, [](MeshBuilder& b) { flag(b, "flag-red"); }},
      {{"grandStand", {-0.35f, -0.01f, -1.65f}, {0.65f, 0.8f, -0.65f}}, [](MeshBuilder& b) { grandStand(b, false); }},
      {{"grandStandCovered", {-0.35f, -0.01f, -1.65f}, {0.65f, 1.176f, -0.63f}},
       [](MeshBuilder& b) { grandStand(b, true); }},
      {{"lightPostLarge", {-0.54f, -0.01f, -0.668f}, {-0.16f, 0.786f, -0.571f}}, &lightPostLarge},
      {{"overheadLights", {-0.48f, -0.01f, -0.65f}, {0.78f, 0.684f, -0.46f}}, &overheadLights, nullptr, &startLamps},
      {{"pitsGarage", {-0.35f, -0.01f, -1.65f}, {1.65f, 0.75f, -0.65f}}, &pitsGarage},
      {{"pylon", {-0.45f, -0.01f, -0.75f}, {-0.25f, 0.25f, -0.55f}}, &pylon},
      {{"tent", {-0.35f, -0.01f, -1.65f}, {0.65f, 0.8f, -0.65f}}, [](MeshBuilder& b) { tent(b, false); }},
      {{"tentLong", {-0.35f, -0.01f, -1.65f}, {1.65f, 0.69f, -0.65f}}, [](MeshBuilder& b) { tent(b, true); }},
      {{"treeLarge", {-0.528f, -0.01f, -0.856f}, {-0.172f, 1.497f, -0.444f}}, &treeLarge},
      {{"treeSmall", {-0.477f, -0.01f, -0.796f}, {-0.223f, 1.06f, -0.504f}}, &treeSmall},
  };
  return table;
}

}  // namespace

const std::vector<PropInfo>& propTable() {
  static const std::vector<PropInfo> table = [] {
    std::vector<PropInfo> out;
    for (const PropRecipe& r : recipes()) out.push_back(r.info);
    return out;
  }();
  return table;
}

Model buildProp(std::string_view name) {
  for (const PropRecipe& r : recipes()) {
    // The match is exact, including case: "treelarge" passes every row and ends at the throw.
    if (r.info.name != name) continue;
    MeshBuilder b;
    r.draw(b);
    Model model;
    model.name = std::string(name);
    model.texture = TextureLink::Embedded;
    model.roots.push_back({std::string(name), glm::vec3(0.0f), b.take(), {}, {}});
    if (r.far) {
      // A second builder keeps the far mesh apart from the full one; it joins the same root as a
      // level of detail.
      MeshBuilder far;
      r.far(far);
      model.roots.back().lods.push_back(far.take());
    }
    if (r.parts) model.roots.back().children = r.parts();
    // Comes last, when the far mesh and the parts are already attached, so that one fit covers
    // them all and they stay aligned.
    fitToBounds(model, r.info.min, r.info.max);
    return model;
  }
  throw std::invalid_argument("unknown prop " + std::string(name));
}

}  // namespace content
