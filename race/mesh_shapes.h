// Simple generated shapes for the race's own meshes (boost flame, item boxes, pads, slicks,
// rockets). Conventions: a cylinder or cone stands on the y axis centred on the origin, its
// tip (radiusTop 0) at +y; circles and planes lie in the x-y plane facing +z, with v = 1 at +y.
#pragma once

#include <memory>

#include "platform/gfx/scene.h"

namespace race::shapes {

std::shared_ptr<gfx::Geometry> cylinder(float radiusTop, float radiusBottom, float height, int sides,
                                        bool openEnded = false);
std::shared_ptr<gfx::Geometry> cone(float radius, float height, int sides, bool openEnded = false);
std::shared_ptr<gfx::Geometry> box(float size);
// A UV sphere round the origin: `rings` bands from pole to pole, `sides` round the y axis.
std::shared_ptr<gfx::Geometry> sphere(float radius, int rings, int sides);
std::shared_ptr<gfx::Geometry> circle(float radius, int segments);
std::shared_ptr<gfx::Geometry> plane(float width, float height);
// A cloud of `count` points, all parked out of sight, rewritten in place every step.
std::shared_ptr<gfx::Geometry> pointCloud(int count);

}  // namespace race::shapes
