// The buildings of the paddock: grandstands (open and covered), tents, the billboard and the pits
// garage. Their fronts face +z, towards the road when placed.
#include <cmath>

#include "content/gen/mesh_builder.h"
#include "content/gen/prop_models.h"

namespace content {

// Builds each building from painted boxes, prisms and cylinders added to the caller's MeshBuilder,
// in fixed model coordinates and with no other state. A paint call sets the material for the
// shapes after it until the next paint call, so shapes can't be moved past one without changing
// colour. Details that lie on a wall or panel are pushed slightly forward in z to stay visible. In
// the grandstand the steps, seats and back wall all follow from front, depth and rise, while the
// roof heights are separate constants that must be kept above the last row.
void grandStand(MeshBuilder& b, bool covered) {
  const float x0 = -0.35f, x1 = 0.65f;
  const float front = covered ? -0.63f : -0.65f;
  const int steps = 5;
  const float depth = 0.16f, rise = covered ? 0.13f : 0.12f;
  b.paint("concrete").box({x0, -0.01f, front - 0.08f}, {x1, 0.1f, front});
  for (int i = 0; i < steps; ++i) {
    // Steps climb away from the road: in the open stand step 0 spans z -0.73 to -0.89 with its top
    // at 0.22, and step 4 ends at z -1.53 with its top at 0.70. Each box reaches the ground, so
    // there is no gap under a step.
    const float zb = front - 0.08f - depth * static_cast<float>(i + 1);
    const float zf = front - 0.08f - depth * static_cast<float>(i);
    const float top = 0.1f + rise * static_cast<float>(i + 1);
    b.paint(i % 2 == 0 ? "concrete" : "concrete-dark").box({x0, -0.01f, zb}, {x1, top, zf});
    // A row of seats on the step, split by an aisle in the middle.
    for (int k = 0; k < 2; ++k) {
      // The two blocks run from x -0.31 to 0.10 and from 0.20 to 0.61, which leaves the aisle 0.1
      // wide.
      const float sx0 = k == 0 ? x0 + 0.04f : 0.2f;
      const float sx1 = k == 0 ? 0.1f : x1 - 0.04f;
      // Adding i and k swaps the colours both across the aisle and from row to row.
      b.paint(((i + k) % 2 == 0) ? "seat-blue" : "seat-orange");
      b.box({sx0, top, zb + 0.03f}, {sx1, top + 0.035f, zb + 0.07f});
      b.box({sx0, top, zb + 0.01f}, {sx1, top + 0.07f, zb + 0.03f});
    }
  }
  // Back and backTop repeat the loop's last zb and top, so a change to the step formula must be
  // made here too.
  const float back = front - 0.08f - depth * steps;
  const float backTop = 0.1f + rise * steps;
  b.paint("concrete-dark").box({x0, -0.01f, back - 0.04f}, {x1, backTop + 0.05f, back});
  b.paint("steel").box({x0, 0.1f, front - 0.015f}, {x1, 0.16f, front - 0.005f});
  if (!covered) {
    b.paint("steel").box({x0, backTop + 0.05f, back - 0.04f}, {x1, backTop + 0.1f, back - 0.02f});
    return;
  }
  // Roof on columns, sloping down towards the front.
  const float roofBack = 1.176f, roofFront = 1.08f;
  b.paint("steel");
  for (float x : {x0 + 0.02f, 0.15f, x1 - 0.05f}) {
    // Columns end inside the 0.05 thick roof slab, so they neither poke through nor leave a gap:
    // at the back 1.156 lies between 1.126 and 1.176.
    b.box({x, 0.0f, back - 0.06f}, {x + 0.03f, roofBack - 0.02f, back - 0.03f});
    b.box({x, 0.1f, front - 0.1f}, {x + 0.03f, roofFront - 0.02f, front - 0.07f});
  }
  // With Axis::X the profile points are (z, y) pairs, swept from x0 to x1.
  b.paint("roof").prism({{back - 0.06f, roofBack - 0.05f},
                         {front + 0.0f, roofFront - 0.05f},
                         {front + 0.0f, roofFront},
                         {back - 0.06f, roofBack}},
                        Axis::X, x0, x1);
  b.paint("seat-blue")
      .prism({{front + 0.0f, roofFront - 0.05f},
              {front + 0.0f, roofFront - 0.1f},
              {front - 0.02f, roofFront - 0.1f},
              {front - 0.02f, roofFront - 0.05f}},
             Axis::X, x0, x1);
}

// Both sizes are 1 deep. The long tent is 2 wide instead of 1 and gets its gable roof stripe by
// stripe, while the short one gets a pyramid after the loop.
void tent(MeshBuilder& b, bool isLong) {
  const float x0 = -0.35f, x1 = isLong ? 1.65f : 0.65f;
  const float z0 = -1.65f, z1 = -0.65f;
  const float eave = isLong ? 0.45f : 0.5f, ridge = isLong ? 0.69f : 0.8f;
  // Poles at the corners and along the long side.
  b.paint("steel");
  const int bays = isLong ? 4 : 1;
  for (int i = 0; i <= bays; ++i) {
    // End poles stand 0.02 inside the edges and the others are spaced evenly: four bays over 1.96
    // put the long tent's poles 0.49 apart.
    const float x = x0 + 0.02f + (x1 - x0 - 0.04f) * static_cast<float>(i) / bays;
    for (float z : {z0 + 0.02f, z1 - 0.02f}) b.cylinder({x, -0.01f, z}, {x, eave, z}, 0.012f, 0.012f, 6);
  }
  // Back wall, a counter and the striped roof.
  b.paint("canvas-white").box({x0 + 0.01f, -0.01f, z0 + 0.005f}, {x1 - 0.01f, eave, z0 + 0.02f});
  b.paint("canvas-blue").box({x0 + 0.1f, -0.01f, z0 + 0.3f}, {x1 - 0.1f, 0.16f, z0 + 0.45f});
  b.paint("white").box({x0 + 0.09f, 0.16f, z0 + 0.29f}, {x1 - 0.09f, 0.18f, z0 + 0.46f});
  const int stripes = isLong ? 10 : 6;
  const float ov = 0.0f;
  for (int i = 0; i < stripes; ++i) {
    const float xa = x0 + (x1 - x0) * static_cast<float>(i) / stripes;
    // The right edge uses the same formula as the next stripe's left edge, so neighbours meet
    // without a gap; the long tent's ten stripes are 0.2 wide each.
    const float xb = x0 + (x1 - x0) * static_cast<float>(i + 1) / stripes;
    b.paint(i % 2 == 0 ? "canvas-red" : "canvas-white");
    if (isLong) {
      b.prism({{z0 - ov, eave}, {z1 + ov, eave}, {(z0 + z1) * 0.5f, ridge}}, Axis::X, xa, xb);
      // Valance with a scalloped edge along the front.
      b.box({xa, eave - 0.06f, z1 - 0.01f}, {xb, eave, z1});
      b.cone({(xa + xb) * 0.5f, eave - 0.06f, z1 - 0.005f}, {(xa + xb) * 0.5f, eave - 0.1f, z1 - 0.005f}, 0.05f, 6);
    }
  }
  if (!isLong) {
    // A pyramid roof in four coloured faces.
    const glm::vec3 apex((x0 + x1) * 0.5f, ridge, (z0 + z1) * 0.5f);
    const glm::vec3 c[4] = {{x0, eave, z0}, {x1, eave, z0}, {x1, eave, z1}, {x0, eave, z1}};
    // This point lies within the pyramid, as its height of 0.55 is between the eave at 0.5 and the
    // apex at 0.8.
    const glm::vec3 inside(apex.x, eave + 0.05f, apex.z);
    for (int i = 0; i < 4; ++i) {
      b.paint(i % 2 == 0 ? "canvas-red" : "canvas-white");
      // The modulo joins the last corner back to the first, which closes the fourth face.
      b.triangle(c[i], c[(i + 1) % 4], apex, inside);
    }
    b.paint("canvas-white").quad(c[0], c[1], c[2], c[3], glm::vec3(apex.x, eave + 0.1f, apex.z));
    b.paint("canvas-red").box({x0, eave - 0.07f, z1 - 0.01f}, {x1, eave, z1});
  }
}

void billboard(MeshBuilder& b) {
  const float x0 = -0.35f, x1 = 1.65f, z0 = -0.76f, z1 = -0.65f;
  b.paint("steel");
  for (float x : {-0.05f, 1.3f}) b.box({x, -0.01f, z0 + 0.02f}, {x + 0.05f, 0.5f, z0 + 0.07f});
  b.paint("white").chamferBox({x0, 0.45f, z0}, {x1, 1.1f, z1 - 0.02f}, Axis::Z, 0.02f);
  // The poster on the front: a night sky, a big sun and a road swooping to the horizon.
  const float zf = z1 - 0.02f;
  b.paint("board-blue").box({x0 + 0.04f, 0.49f, zf}, {x1 - 0.04f, 1.06f, zf + 0.01f});
  b.paint("board-yellow").cylinder({0.05f, 0.84f, zf}, {0.05f, 0.84f, zf + 0.018f}, 0.17f, 0.17f, 14);
  b.paint("board-teal")
      .prism({{0.35f, 0.49f}, {1.61f, 0.49f}, {1.61f, 0.62f}, {0.75f, 0.72f}}, Axis::Z, zf, zf + 0.016f);
  b.paint("white").prism({{0.6f, 0.49f}, {0.9f, 0.49f}, {1.2f, 0.66f}, {1.1f, 0.67f}}, Axis::Z, zf, zf + 0.02f);
  b.paint("board-yellow");
  for (int i = 0; i < 3; ++i) {
    const float x = 0.55f + 0.32f * static_cast<float>(i);
    b.box({x, 0.86f, zf}, {x + 0.22f, 0.94f, zf + 0.018f});
  }
  b.paint("white").box({0.55f, 0.78f, zf}, {1.39f, 0.81f, zf + 0.018f});
}

void pitsGarage(MeshBuilder& b) {
  const float x0 = -0.35f, x1 = 1.65f, z0 = -1.65f, z1 = -0.65f;
  b.paint("concrete").box({x0, -0.01f, z0}, {x1, 0.6f, z1 - 0.04f});
  b.paint("concrete-dark").box({x0 - 0.0f, 0.6f, z0}, {x1, 0.64f, z1 - 0.02f});
  // A sign band across the front and a row of windows on top.
  b.paint("board-blue").box({x0 + 0.05f, 0.5f, z1 - 0.04f}, {x1 - 0.05f, 0.58f, z1 - 0.02f});
  b.paint("board-yellow").box({x0 + 0.1f, 0.525f, z1 - 0.02f}, {x0 + 0.6f, 0.555f, z1 - 0.01f});
  b.paint("roof").box({x0 + 0.2f, 0.64f, z0 + 0.1f}, {x1 - 0.2f, 0.7f, z0 + 0.5f});
  b.paint("glass").box({x0 + 0.22f, 0.66f, z0 + 0.5f}, {x1 - 0.22f, 0.72f, z0 + 0.51f});
  b.paint("metal-dark").box({x0 + 0.18f, 0.72f, z0 + 0.08f}, {x1 - 0.18f, 0.75f, z0 + 0.53f});
  // Three bays: two shutters down and one open door.
  for (int i = 0; i < 3; ++i) {
    // Bays start at x -0.27, 0.37 and 1.01 and are 0.56 wide, which leaves 0.08 between them and
    // at both ends.
    const float xa = x0 + 0.08f + 0.64f * static_cast<float>(i);
    const float xb = xa + 0.56f;
    if (i == 1) {
      b.paint("door").box({xa, 0.0f, z1 - 0.05f}, {xb, 0.42f, z1 - 0.035f});
    } else {
      // Seven slats of 0.06 add up to 0.42, the height of the middle door.
      for (int s = 0; s < 7; ++s) {
        const float y = 0.06f * static_cast<float>(s);
        b.paint(s % 2 == 0 ? "shutter" : "concrete-dark").box({xa, y, z1 - 0.04f}, {xb, y + 0.06f, z1 - 0.03f});
      }
    }
  }
  b.paint("concrete").box({x0, -0.01f, z1 - 0.04f}, {x1, 0.0f, z1});
}

}  // namespace content
