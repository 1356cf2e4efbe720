// GLSL sources of the renderer, one program per feature combination.
//
// A ShaderKey is a set of feature bits (lighting model, maps, fog, shadows, instancing, ...).
// `vertexSource` / `fragmentSource` prepend the matching #defines to one shared source, so every
// variant shares the same lighting, tone-mapping and fog code. The per-frame values (camera,
// lights, fog, shadow matrix) live in one std140 uniform block, `FrameBlock`, shared by all
// programs and written once per frame.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace gfx {

enum ShaderFeature : std::uint32_t {
  kFeatureLambert = 1u << 0,
  kFeatureMap = 1u << 1,
  kFeatureEmissiveMap = 1u << 2,
  kFeatureVertexColors = 1u << 3,
  kFeatureFog = 1u << 4,
  kFeatureInstanced = 1u << 5,  // a per-instance matrix; a single mesh reads the identity
  kFeatureShadows = 1u << 6,
  kFeaturePoints = 1u << 7,
  kFeatureSprite = 1u << 8,
  kFeatureAlphaTest = 1u << 9,
  kFeatureToneMap = 1u << 10,
  kFeatureDoubleSided = 1u << 11,
  kFeatureFlat = 1u << 12,
  kFeatureSizeAttenuation = 1u << 13,
  kFeatureDepthOnly = 1u << 14,   // shadow-map pass
  kFeatureBackground = 1u << 15,  // screen-fixed background
  kFeatureEdgeFilter = 1u << 16,  // copy of the finished frame, edges smoothed
  kFeatureScaledCopy = 1u << 17,  // copy of the finished frame to the window at another size
};
using ShaderKey = std::uint32_t;

// Fixed vertex attribute locations, shared by every program and vertex array.
enum AttributeLocation : GLuint {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrUv = 2,
  kAttrColor = 3,
  kAttrSize = 4,
  kAttrInstance = 5,  // a mat4: locations 5 to 8
};

constexpr GLint kMapUnit = 0;
constexpr GLint kEmissiveMapUnit = 1;
constexpr GLint kShadowMapUnit = 2;
constexpr GLuint kFrameBlockBinding = 0;
constexpr int kMaxDirectionalLights = 4;

// Mirrors the std140 block `Frame` in the shaders.
struct FrameBlock {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 shadowViewProjection{1.0f};
  glm::vec4 cameraPosition{0.0f};
  glm::vec4 hemiSky{0.0f};     // rgb × intensity
  glm::vec4 hemiGround{0.0f};  // rgb × intensity
  glm::vec4 hemiDirection{0.0f, 1.0f, 0.0f, 0.0f};
  glm::vec4 dirColor[kMaxDirectionalLights]{};      // rgb × intensity
  glm::vec4 dirDirection[kMaxDirectionalLights]{};  // unit vector towards the light
  glm::vec4 fogColor{0.0f};                         // sRGB-encoded: fog is mixed into the finished colour
  glm::vec4 fogRange{0.0f};                         // near, far
  glm::vec4 shadow{0.0f};                           // bias, normal bias, 1 / map size, index of the shadowed light
  glm::vec4 misc{0.0f};                             // exposure, directional light count, point scale, pixel ratio
};

void bindAttributeLocations(GLuint program);
std::string vertexSource(ShaderKey key);
std::string fragmentSource(ShaderKey key);

}  // namespace gfx
