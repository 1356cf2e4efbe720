/*
 * Assembles the GLSL text for both shader stages from three constant blocks, selected by feature
 * bits. A key passes through `header`, which emits the version line, one define per set bit and
 * the shared uniform block; the stage's body is appended and the preprocessor picks its branches.
 * Both stages must be built from the same key, because the vertex body fills some outputs only
 * under the defines that make the fragment body read them. Nothing is compiled here and no state
 * is kept, so equal keys give equal text. `bindAttributeLocations` acts on a program object and
 * belongs before its link.
 */
#include "platform/gfx/shader_source.h"

namespace gfx {

namespace {

// The member order and types must follow `FrameBlock` exactly, since its bytes are read by offset
// and not by name. Using just mat4 and vec4 makes the std140 offsets equal the tightly packed C++
// ones: three matrices take 192 bytes, so uCameraPosition sits at 192, uDirColor at 256 and uMisc
// at 432, 448 bytes in all. A lone float array would break this, because std140 pads each element
// to 16 bytes. GLSL 3.30 has no binding qualifier, so each program's block has to be tied to its
// binding point through the API.
constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uView;
  mat4 uProjection;
  mat4 uShadowViewProjection;
  vec4 uCameraPosition;
  vec4 uHemiSky;
  vec4 uHemiGround;
  vec4 uHemiDirection;
  vec4 uDirColor[4];
  vec4 uDirDirection[4];
  vec4 uFogColor;
  vec4 uFogRange;
  vec4 uShadow;
  vec4 uMisc;
};
)";

// Screen passes need no vertex data: IDs 0, 1 and 2 give corners (0,0), (2,0) and (0,2), hence
// clip positions (-1,-1), (3,-1) and (-1,3), with vUv running 0 to 1 across the screen. Depth
// lands exactly at 1, so with depth testing on, a strict less-than test against a buffer cleared
// to 1 would reject it. Sprites add their corner offset after the view transform, which keeps them
// facing the camera whatever the model's rotation. An attenuated point whose scaled size is 100
// draws 5 pixels wide at depth 20, and at depth 200 the 0.5 is raised to 1.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in float aSize;
layout(location = 5) in mat4 aInstance;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
uniform float uPointSize;
uniform vec2 uSpriteScale;
uniform bool uReceiveShadow;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out float vViewDepth;
out vec4 vShadowCoord;

void main() {
#if defined(BACKGROUND) || defined(EDGE_FILTER) || defined(SCALED_COPY)
  // One triangle that covers the screen, on the far plane: drawn after the opaque items, it
  // only fills the pixels they left empty.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
#else
  mat4 model = uModel;
#ifdef INSTANCED
  model = uModel * aInstance;
#endif
  vUv = aUv * uUvScale;
  vColor = aColor;
#ifdef SPRITE
  vec4 viewCenter = uView * vec4(model[3].xyz, 1.0);
  viewCenter.xy += aPosition.xy * uSpriteScale;
  vWorldPosition = model[3].xyz;
  vNormal = vec3(0.0, 1.0, 0.0);
  vViewDepth = -viewCenter.z;
  gl_Position = uProjection * viewCenter;
#else
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
#ifdef INSTANCED
  vNormal = uNormalMatrix * (mat3(aInstance) * aNormal);
#else
  vNormal = uNormalMatrix * aNormal;
#endif
#ifdef DEPTH_ONLY
  gl_Position = uShadowViewProjection * world;
#else
  vec4 viewPosition = uView * world;
  vViewDepth = -viewPosition.z;
  gl_Position = uProjection * viewPosition;
#endif
#ifdef POINTS
#ifdef SIZE_ATTENUATION
  // World-size points: the projected height of `size` metres at this depth, in pixels.
  gl_PointSize = max(uPointSize * aSize * uMisc.z / max(-viewPosition.z, 0.001), 1.0);
#else
  gl_PointSize = max(uPointSize * aSize * uMisc.w, 1.0);
#endif
#endif
#ifdef SHADOWS
  vec3 offset = length(vNormal) > 0.0 ? normalize(vNormal) * uShadow.y : vec3(0.0);
  vec4 shadowClip = uShadowViewProjection * vec4(world.xyz + offset, 1.0);
  // A mesh that takes no shadow shares the program with a point beyond the map's far end,
  // which the lookup finds lit.
  vShadowCoord = uReceiveShadow ? vec4(shadowClip.xyz / shadowClip.w * 0.5 + 0.5, 1.0) : vec4(0.5, 0.5, 2.0, 1.0);
#endif
#endif
#endif
}
)";

// Step order matters: lighting and tone mapping work on linear values, then the colour is
// sRGB-encoded, and fog is mixed in last, so uFogColor must already be encoded. The light loop's
// limit of 4 has to match kMaxDirectionalLights and the block's array sizes. In the shadow filter,
// a point at texel coordinate 10.25 reads texels 9, 10 and 11 with weights 0.75, 1 and 0.25; each
// axis sums to 2, hence the final 0.25. The edge filter skips pixels whose luma range is below an
// eighth of the maximum: 0.1 when the brightest is 0.8, but never below 0.0312.
constexpr const char* kFragmentBody = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vColor;
in float vViewDepth;
in vec4 vShadowCoord;

uniform vec3 uColor;
uniform float uOpacity;
uniform vec3 uEmissive;
uniform float uAlphaTest;
uniform bool uLighting;  // false: an unlit mesh drawn by the lit program
uniform bool uEmissiveFromMap;  // the glow is the colour map's texel times uEmissive
uniform sampler2D uMap;
uniform sampler2D uEmissiveMap;
uniform sampler2D uShadowMap;  // depths, read without comparison

out vec4 fragColor;

const float kReciprocalPi = 0.3183098861837907;

vec3 linearToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

// ACES filmic curve (the fitted RRT + ODT), with exposure. The 1/0.6 puts scene white near
// display white.
vec3 acesFilmic(vec3 color) {
  const mat3 inputMatrix = mat3(vec3(0.59719, 0.07600, 0.02840), vec3(0.35458, 0.90834, 0.13383),
                                vec3(0.04823, 0.01566, 0.83777));
  const mat3 outputMatrix = mat3(vec3(1.60475, -0.10208, -0.00327), vec3(-0.53108, 1.10813, -0.07276),
                                 vec3(-0.07367, -0.00605, 1.07602));
  color *= uMisc.x / 0.6;
  color = inputMatrix * color;
  vec3 a = color * (color + 0.0245786) - 0.000090537;
  vec3 b = color * (0.983729 * color + 0.4329510) + 0.238081;
  color = outputMatrix * (a / b);
  return clamp(color, 0.0, 1.0);
}

#ifdef EDGE_FILTER
// Smooths stair-stepped edges of a finished single-sample frame (uUvScale is one source texel):
// the luma of the four diagonal neighbours gives the edge's direction, and the pixel becomes the
// average of taps along it, unless that strays outside the neighbourhood's range. The neighbours
// are read as whole texels. On a GPU that is all a flat area (most of the frame) costs besides its
// own colour; a software rasterizer runs both sides of the branch, so every pixel pays for the taps.
uniform vec2 uUvScale;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

float lumaAt(ivec2 texel, ivec2 last) { return luma(texelFetch(uMap, clamp(texel, ivec2(0), last), 0).rgb); }

vec3 edgeFilter(vec2 uv) {
  vec2 t = uUvScale;
  vec3 centre = texture(uMap, uv).rgb;
  ivec2 last = textureSize(uMap, 0) - 1;
  ivec2 p = ivec2(uv / t);
  float lNW = lumaAt(p + ivec2(-1, -1), last);
  float lNE = lumaAt(p + ivec2(1, -1), last);
  float lSW = lumaAt(p + ivec2(-1, 1), last);
  float lSE = lumaAt(p + ivec2(1, 1), last);
  float lM = luma(centre);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.0312, lMax * 0.125)) return centre;
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * t;
  vec3 a = 0.5 * (texture(uMap, uv - dir / 6.0).rgb + texture(uMap, uv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uMap, uv - dir * 0.5).rgb + texture(uMap, uv + dir * 0.5).rgb);
  float lB = luma(b);
  return (lB < lMin || lB > lMax) ? a : b;
}
#endif

#ifdef SHADOWS
// Percentage-closer filtering over the 3 × 3 texels around the point, weighted like a tent: the
// same result as four bilinear comparisons half a texel apart, from nine whole-texel reads,
// which a software rasterizer fetches far more cheaply than filtered comparisons.
float shadowFactor() {
  vec3 c = vShadowCoord.xyz;
  if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0) return 1.0;
  float depth = c.z + uShadow.x;
  float texel = uShadow.z;
  vec2 t = c.xy / texel;  // in texels
  vec2 f = fract(t);
  vec2 first = (floor(t) - 0.5) * texel;  // the centre of the texel before the one holding the point
  vec3 wx = vec3(1.0 - f.x, 1.0, f.x);
  vec3 wy = vec3(1.0 - f.y, 1.0, f.y);
  float lit = 0.0;
  for (int j = 0; j < 3; ++j) {
    float row = 0.0;
    for (int i = 0; i < 3; ++i) row += wx[i] * step(depth, textureLod(uShadowMap, first + vec2(i, j) * texel, 0.0).r);
    lit += wy[j] * row;
  }
  return 0.25 * lit;
}
#endif

void main() {
#ifdef DEPTH_ONLY
#ifdef ALPHA_TEST
  if (uOpacity * texture(uMap, vUv).a < uAlphaTest) discard;
#endif
  fragColor = vec4(1.0);
#elif defined(EDGE_FILTER)
  fragColor = vec4(edgeFilter(vUv), 1.0);
#elif defined(SCALED_COPY)
  fragColor = vec4(texture(uMap, vUv).rgb, 1.0);
#elif defined(BACKGROUND)
  fragColor = vec4(linearToSrgb(texture(uMap, vUv).rgb), 1.0);
#else
  vec4 diffuse = vec4(uColor, uOpacity);
#ifdef POINTS
  vec2 uv = vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y);
#else
  vec2 uv = vUv;
#endif
#ifdef MAP
  vec4 texel = texture(uMap, uv);
  diffuse *= texel;
#endif
#ifdef VERTEX_COLORS
  diffuse.rgb *= vColor;
#endif
#ifdef ALPHA_TEST
  if (diffuse.a < uAlphaTest) discard;
#endif
  vec3 emissive = uEmissive;
#ifdef EMISSIVE_MAP
  emissive *= texture(uEmissiveMap, uv).rgb;
#elif defined(MAP)
  if (uEmissiveFromMap) emissive *= texel.rgb;
#endif
#ifdef LAMBERT
#ifdef FLAT
  vec3 n = normalize(cross(dFdx(vWorldPosition), dFdy(vWorldPosition)));
#else
  vec3 n = normalize(vNormal);
#ifdef DOUBLE_SIDED
  if (!gl_FrontFacing) n = -n;
#endif
#endif
  vec3 irradiance = mix(uHemiGround.rgb, uHemiSky.rgb, 0.5 * dot(n, uHemiDirection.xyz) + 0.5);
  int lights = int(uMisc.y);
#ifdef SHADOWS
  // Looked up once, outside the loop: the loop is unrolled, and a software rasterizer runs every
  // copy of a branch for every pixel, so a lookup inside it would cost four times over.
  float shadow = shadowFactor();
#endif
  for (int i = 0; i < 4; ++i) {
    if (i >= lights) break;
    float light = max(dot(n, uDirDirection[i].xyz), 0.0);
#ifdef SHADOWS
    if (i == int(uShadow.w)) light *= shadow;
#endif
    irradiance += light * uDirColor[i].rgb;
  }
  // A select, not a blend: whatever the lighting gives, an unlit mesh shows its own colour.
  vec3 color = diffuse.rgb * (uLighting ? irradiance * kReciprocalPi : vec3(1.0)) + emissive;
#else
  vec3 color = diffuse.rgb + emissive;
#endif
#ifdef TONE_MAP
  color = acesFilmic(color);
#endif
  color = linearToSrgb(color);
#ifdef FOG
  color = mix(color, uFogColor.rgb, smoothstep(uFogRange.x, uFogRange.y, vViewDepth));
#endif
  fragColor = vec4(color, diffuse.a);
#endif
}
)";

// The version directive has to come before everything but comments and blank space, and the
// defines before the code that tests them, so the order of appending is fixed. Key 17 (bits 0 and
// 4) yields the version line, LAMBERT, FOG, then the uniform block.
std::string header(ShaderKey key) {
  std::string s = "#version 330 core\n";
  struct Define {
    ShaderFeature bit;
    const char* name;
  };
  // Each name must match the spelling tested in the shader bodies. A feature bit without an entry
  // here would be ignored silently: the program would still compile, just without that branch.
  static constexpr Define kDefines[] = {
      {kFeatureLambert, "LAMBERT"},
      {kFeatureMap, "MAP"},
      {kFeatureEmissiveMap, "EMISSIVE_MAP"},
      {kFeatureVertexColors, "VERTEX_COLORS"},
      {kFeatureFog, "FOG"},
      {kFeatureInstanced, "INSTANCED"},
      {kFeatureShadows, "SHADOWS"},
      {kFeaturePoints, "POINTS"},
      {kFeatureSprite, "SPRITE"},
      {kFeatureAlphaTest, "ALPHA_TEST"},
      {kFeatureToneMap, "TONE_MAP"},
      {kFeatureDoubleSided, "DOUBLE_SIDED"},
      {kFeatureFlat, "FLAT"},
      {kFeatureSizeAttenuation, "SIZE_ATTENUATION"},
      {kFeatureDepthOnly, "DEPTH_ONLY"},
      {kFeatureBackground, "BACKGROUND"},
      {kFeatureEdgeFilter, "EDGE_FILTER"},
      {kFeatureScaledCopy, "SCALED_COPY"},
  };
  // The defines carry no value, so the bodies can test them with #ifdef or defined(), not with a
  // plain #if NAME.
  for (const auto& d : kDefines)
    if (key & d.bit) s += std::string("#define ") + d.name + "\n";
  s += kFrameBlock;
  return s;
}

}  // namespace

// Attribute bindings take effect at the next link, so calling this on an already linked program
// changes nothing until it is linked again. The layout qualifiers in the vertex body win over
// these calls; to move an attribute, change both the enum and the GLSL, or vertex arrays will feed
// the wrong input.
void bindAttributeLocations(GLuint program) {
  glBindAttribLocation(program, kAttrPosition, "aPosition");
  glBindAttribLocation(program, kAttrNormal, "aNormal");
  glBindAttribLocation(program, kAttrUv, "aUv");
  glBindAttribLocation(program, kAttrColor, "aColor");
  glBindAttribLocation(program, kAttrSize, "aSize");
  // Naming the first location is enough for a mat4: its four columns occupy 5, 6, 7 and 8, so a
  // new attribute can't start before 9.
  glBindAttribLocation(program, kAttrInstance, "aInstance");
}

std::string vertexSource(ShaderKey key) { return header(key) + kVertexBody; }

// Some bits, such as tone mapping and fog, alter just this stage, yet they still belong in the key
// given to `vertexSource`, so that one key identifies the whole program.
std::string fragmentSource(ShaderKey key) { return header(key) + kFragmentBody; }

}  // namespace gfx
