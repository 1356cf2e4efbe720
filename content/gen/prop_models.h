// The scenery props. Each is modelled by hand in code, about one unit to a metre before the
// placement scale, standing on y = 0, and then landed exactly on its extents: placement puts the
// model's origin at the given point, so the offset of the geometry from the origin is part of
// where a prop ends up beside the road.
#pragma once

#include <string_view>
#include <vector>

#include "content/gen/model.h"

namespace content {

struct PropInfo {
  std::string_view name;  // model name, e.g. "fenceStraight"
  glm::vec3 min;          // extents in model units
  glm::vec3 max;
};

// Every prop, in file-name order.
const std::vector<PropInfo>& propTable();

// One root node named after the prop, fitted to its extents; throws std::invalid_argument for an
// unknown name.
Model buildProp(std::string_view name);

// Builders, each drawing the prop roughly in place (track_props.cpp, venue_props.cpp).
class MeshBuilder;
void fenceStraight(MeshBuilder& b);
void fenceStraightFar(MeshBuilder& b);
void barrier(MeshBuilder& b, bool red);
void treeLarge(MeshBuilder& b);
void treeSmall(MeshBuilder& b);
void lightPostLarge(MeshBuilder& b);
void overheadLights(MeshBuilder& b);
// The gantry's start lamps, each a node of its own (content/start_lamps.h).
std::vector<ModelNode> startLamps();
void flag(MeshBuilder& b, std::string_view kind);
void bannerTower(MeshBuilder& b, bool red);
void pylon(MeshBuilder& b);
void grandStand(MeshBuilder& b, bool covered);
void tent(MeshBuilder& b, bool isLong);
void billboard(MeshBuilder& b);
void pitsGarage(MeshBuilder& b);

}  // namespace content
