/*
 * Flattens a model into coloured triangles and draws them into an image on the CPU.
 * renderTriangles() fits a camera to the triangles, lays down the ground shadow, rasterises the
 * lit faces over it, finds the outline samples and then averages everything down to output pixels.
 * The passes share one supersampled target, where depth tells model samples from the rest and a
 * negative colour marks shadow. Colours stay in linear light until the final averaging step
 * converts them to sRGB.
 */
#include "content/gen/software_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gfx/color.h"

namespace content {
namespace {

// The three directions are unit length and perpendicular, with forward pointing into the scene, so
// camera-space z grows with distance.
struct Camera {
  glm::vec3 eye, right, up, forward;
  float focal = 1.0f;   // pixels per unit of x/z
  glm::vec2 centre{0};  // pixel the optical axis passes through
};

glm::vec3 toCamera(const Camera& cam, glm::vec3 p) {
  const glm::vec3 d = p - cam.eye;
  return {glm::dot(d, cam.right), glm::dot(d, cam.up), glm::dot(d, cam.forward)};
}

// Places the camera along `viewFrom` and picks the focal length and image centre that fit every
// vertex into the frame less the margin.
Camera frame(const std::vector<RasterTriangle>& triangles, const RasterView& view, int width, int height) {
  Bounds bounds;
  for (const RasterTriangle& t : triangles)
    for (const glm::vec3& p : t.p) bounds.add(p);
  // Half the box diagonal, so no vertex is farther than this from the centre. The lower limit
  // keeps the eye off the centre when all points coincide.
  const float radius = std::max(0.001f, glm::length(bounds.size()) * 0.5f);
  Camera cam;
  const glm::vec3 back = glm::normalize(view.viewFrom);
  // At 3.5 radii the vertices lie between 2.5 and 4.5 radii deep, so the divisions by c.z below
  // stay clear of zero.
  cam.eye = bounds.centre() + back * radius * 3.5f;
  cam.forward = -back;
  // viewFrom needs a horizontal part: for a vertical direction this cross product is zero and
  // cannot be normalised.
  cam.right = glm::normalize(glm::cross(cam.forward, glm::vec3(0, 1, 0)));
  cam.up = glm::cross(cam.right, cam.forward);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const RasterTriangle& t : triangles) {
    for (const glm::vec3& p : t.p) {
      const glm::vec3 c = toCamera(cam, p);
      const glm::vec2 s(c.x / c.z, -c.y / c.z);
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
  }
  const float usableW = width * (1.0f - 2.0f * view.margin);
  const float usableH = height * (1.0f - 2.0f * view.margin);
  // The tighter axis decides. With 576 usable pixels each way and spreads of 0.6 by 0.5, the
  // choices are 960 and 1152, and 960 fits both.
  cam.focal = std::min(usableW / std::max(1e-6f, hi.x - lo.x), usableH / std::max(1e-6f, hi.y - lo.y));
  const glm::vec2 mid = (lo + hi) * 0.5f;
  // Shifts the image instead of turning the camera, so the middle of the projected extents lands
  // in the middle of the frame.
  cam.centre = glm::vec2(width * 0.5f, height * 0.5f) - mid * cam.focal;
  return cam;
}

// Gives one linear colour for the whole face. The normal comes from the winding, so vertices must
// run counter-clockwise seen from outside.
glm::vec3 shade(const RasterTriangle& t, glm::vec3 sun) {
  const glm::vec3 albedo(gfx::srgbToLinear(t.colour.r), gfx::srgbToLinear(t.colour.g), gfx::srgbToLinear(t.colour.b));
  if (t.emissive) return albedo;
  const glm::vec3 n = glm::normalize(glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
  // Maps a normal pointing straight down to 0 and straight up to 1, blending from ground fill to
  // sky fill.
  const float skyShare = n.y * 0.5f + 0.5f;
  const glm::vec3 fill = glm::mix(glm::vec3(0.32f, 0.30f, 0.28f), glm::vec3(0.62f, 0.66f, 0.72f), skyShare);
  const float direct = std::max(0.0f, glm::dot(n, sun)) * 0.75f;
  return albedo * (fill + glm::vec3(direct));
}

// Both arrays are row by row at supersampled size. Colours are linear, and a negative one counts
// as shadow only where depth is still 0.
struct Target {
  int width, height;
  std::vector<glm::vec3> colour;
  std::vector<float> depth;  // 1/z, larger is nearer; 0 is empty
};

void rasterise(Target& target, const Camera& cam, const RasterTriangle& t, glm::vec3 colour) {
  glm::vec3 s[3];
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 c = toCamera(cam, t.p[i]);
    // There is no clipping: a triangle with any vertex at or behind the eye is dropped whole.
    if (c.z <= 1e-4f) return;
    // 1/z is stored because, unlike z, it varies linearly across the screen and can be blended
    // with the pixel weights.
    s[i] = glm::vec3(cam.centre.x + cam.focal * c.x / c.z, cam.centre.y - cam.focal * c.y / c.z, 1.0f / c.z);
  }
  const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
  if (area >= 0.0f) return;  // facing away (counter-clockwise in a y-down image is negative)
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
  const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
  const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float w[3];
      for (int i = 0; i < 3; ++i) {
        const glm::vec3& a = s[(i + 1) % 3];
        const glm::vec3& b = s[(i + 2) % 3];
        // Weight i belongs to the edge opposite corner i; dividing by the negative area makes
        // inside points positive. For corners (0,0), (0,4), (4,0) the area is -16, and the point
        // (1.5, 0.5) gets 0.5, 0.125 and 0.375, which sum to 1.
        w[i] = ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / area;
      }
      if (w[0] < 0.0f || w[1] < 0.0f || w[2] < 0.0f) continue;
      const float inv = w[0] * s[0].z + w[1] * s[1].z + w[2] * s[2].z;
      const std::size_t k = static_cast<std::size_t>(y) * target.width + x;
      // On equal depth the triangle drawn first stays.
      if (inv <= target.depth[k]) continue;
      target.depth[k] = inv;
      target.colour[k] = colour;
    }
  }
}

// Must run before the triangles, because it writes colour without testing depth and would
// otherwise overwrite the model.
void drawGroundShadow(Target& target, const Camera& cam, const std::vector<RasterTriangle>& triangles) {
  Bounds bounds;
  for (const RasterTriangle& t : triangles)
    for (const glm::vec3& p : t.p) bounds.add(p);
  // A soft ellipse on the ground, drawn as coverage into the colour buffer's alpha (depth stays
  // empty so the model covers it). Its colour is black; strength lives in `shadow`.
  const glm::vec3 c = bounds.centre();
  // Half axes above 0.5 of the extents let the shadow show around the model; half.y holds the z
  // axis.
  const glm::vec2 half(bounds.size().x * 0.62f, bounds.size().z * 0.6f);
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      // Ray from the eye through the pixel, hit with the ground plane.
      const float dx = (static_cast<float>(x) + 0.5f - cam.centre.x) / cam.focal;
      // Undoes the projection used in rasterise(), including its flipped y.
      const float dy = -(static_cast<float>(y) + 0.5f - cam.centre.y) / cam.focal;
      const glm::vec3 dir = cam.forward + cam.right * dx + cam.up * dy;
      // Rays that are level or rising do not meet the ground ahead.
      if (dir.y >= -1e-5f) continue;
      const float t = -cam.eye.y / dir.y;
      const glm::vec3 hit = cam.eye + dir * t;
      const float e = std::pow((hit.x - c.x) / half.x, 2.0f) + std::pow((hit.z - c.z) / half.y, 2.0f);
      if (e >= 1.0f) continue;
      const std::size_t k = static_cast<std::size_t>(y) * target.width + x;
      // Strength fades from 0.35 at the centre to 0 at the rim; e = 0.5 stores -0.175, which later
      // counts as 0.175 of alpha.
      target.colour[k] = glm::vec3(-0.35f * (1.0f - e));  // negative marks shadow strength
    }
  }
}

}  // namespace

std::vector<RasterTriangle> trianglesOf(const Model& model, const Palette& palette) {
  std::vector<RasterTriangle> out;
  auto add = [&](const std::vector<Vertex>& list, const glm::vec3& at, bool emissive) {
    // A trailing group of fewer than three vertices is ignored.
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      RasterTriangle t;
      for (int k = 0; k < 3; ++k) t.p[k] = list[i + k].position + at;
      // The first vertex's coordinate colours the whole triangle.
      t.colour = glm::vec3(palette.colourAt(list[i].uv)) / 255.0f;
      t.emissive = emissive;
      out.push_back(t);
    }
  };
  for (const ModelNode& root : model.roots) {
    forEachNode(root, glm::vec3(0.0f), [&](const ModelNode& node, const glm::vec3& at) {
      add(node.mesh.surface, at, false);
      add(node.mesh.glow, at, true);
    });
  }
  return out;
}

Image renderTriangles(const std::vector<RasterTriangle>& triangles, const RasterView& view) {
  const int ss = std::max(1, view.supersample);
  Target target{view.width * ss, view.height * ss, {}, {}};
  const std::size_t count = static_cast<std::size_t>(target.width) * target.height;
  target.colour.assign(count, glm::vec3(0.0f));
  target.depth.assign(count, 0.0f);
  Image out = Image::blank(view.width, view.height);
  // With no triangles there are no extents to frame, so the blank image is returned.
  if (triangles.empty()) return out;
  const Camera cam = frame(triangles, view, target.width, target.height);
  if (view.groundShadow) drawGroundShadow(target, cam, triangles);
  const glm::vec3 sun = glm::normalize(view.sunFrom);
  for (const RasterTriangle& t : triangles) rasterise(target, cam, t, shade(t, sun));

  // Outline: empty samples within the outline radius of a covered one take the outline colour.
  std::vector<std::uint8_t> ring(count, 0);
  if (view.outline) {
    // The radius is in samples: 1.6 output pixels at 4 samples each give 6.4, rounded to 6.
    const int r = std::max(1, static_cast<int>(std::lround(view.outlinePixels * ss)));
    for (int y = 0; y < target.height; ++y) {
      for (int x = 0; x < target.width; ++x) {
        if (target.depth[static_cast<std::size_t>(y) * target.width + x] > 0.0f) continue;
        bool near = false;
        for (int dy = -r; dy <= r && !near; ++dy) {
          const int yy = y + dy;
          if (yy < 0 || yy >= target.height) continue;
          for (int dx = -r; dx <= r; ++dx) {
            const int xx = x + dx;
            if (xx < 0 || xx >= target.width || dx * dx + dy * dy > r * r) continue;
            if (target.depth[static_cast<std::size_t>(yy) * target.width + xx] > 0.0f) {
              near = true;
              break;
            }
          }
        }
        ring[static_cast<std::size_t>(y) * target.width + x] = near ? 1 : 0;
      }
    }
  }

  // Resolve: average the supersamples with premultiplied alpha, then tone-clamp and go to sRGB.
  const glm::vec3 outlineLinear(gfx::srgbToLinear(view.outlineColour.r), gfx::srgbToLinear(view.outlineColour.g),
                                gfx::srgbToLinear(view.outlineColour.b));
  const float samples = static_cast<float>(ss * ss);
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      glm::vec3 sum(0.0f);
      float alpha = 0.0f;
      for (int sy = 0; sy < ss; ++sy) {
        for (int sx = 0; sx < ss; ++sx) {
          const std::size_t k = static_cast<std::size_t>(y * ss + sy) * target.width + (x * ss + sx);
          // The order sets priority: model over outline, outline over shadow.
          if (target.depth[k] > 0.0f) {
            // Clamped per sample, so an overbright face cannot outweigh its neighbours in an edge
            // pixel.
            sum += glm::min(target.colour[k], glm::vec3(1.0f));
            alpha += 1.0f;
          } else if (ring[k]) {
            sum += outlineLinear;
            alpha += 1.0f;
          } else if (target.colour[k].x < 0.0f) {
            alpha += -target.colour[k].x;  // shadow: black at that strength
          }
        }
      }
      std::uint8_t* p = out.pixel(x, y);
      if (alpha <= 0.0f) continue;
      // Dividing by coverage rather than by the sample count keeps edge colours from darkening.
      // With 4 of 16 samples covered, the colour is the mean of those 4 and alpha becomes 64.
      const glm::vec3 c = sum / alpha;
      p[0] = static_cast<std::uint8_t>(std::lround(gfx::linearToSrgb(c.r) * 255.0f));
      p[1] = static_cast<std::uint8_t>(std::lround(gfx::linearToSrgb(c.g) * 255.0f));
      p[2] = static_cast<std::uint8_t>(std::lround(gfx::linearToSrgb(c.b) * 255.0f));
      p[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, alpha / samples) * 255.0f));
    }
  }
  return out;
}

}  // namespace content
