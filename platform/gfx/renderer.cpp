/*
 * Turns a scene and a camera into pixels through OpenGL, in the window's framebuffer or in an
 * image read back to memory. Both paths size an offscreen target, run the same frame drawing into
 * it and then copy the result out. Within a frame the draw list is built first, because the
 * lights, the shadow decision and the uniform block derive from it. The shadow pass comes before
 * the visible one, which samples its map. Shader programs are built on first use and kept by key;
 * one that fails to build leaves its text in the error string, and draws that need it are skipped.
 */
#include "platform/gfx/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/gfx/color.h"
#include "platform/gfx/frustum.h"
#include "platform/gfx/gl_program.h"
#include "platform/gfx/gl_state.h"
#include "platform/gfx/gpu_cache.h"
#include "platform/gfx/render_list.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/shader_source.h"
#include "platform/gfx/shadow_map.h"

namespace gfx {

namespace {

// Clamps each channel first, so (2, 0.5, -1) is encoded as (1, 0.5, 0). The clear colour and the
// fog colour both come through here, so equal scene colours give equal results.
glm::vec3 encodeSrgb(const glm::vec3& c) {
  return {linearToSrgb(std::clamp(c.r, 0.0f, 1.0f)), linearToSrgb(std::clamp(c.g, 0.0f, 1.0f)),
          linearToSrgb(std::clamp(c.b, 0.0f, 1.0f))};
}

// A unit square around the origin, wound counterclockwise, with v = 0 at the bottom. Sprites share
// this one copy; their size reaches the shader as a uniform in drawItem.
std::shared_ptr<Geometry> makeSpriteQuad() {
  auto g = std::make_shared<Geometry>();
  g->positions = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
  g->uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  g->indices = {0, 1, 2, 0, 2, 3};
  return g;
}

}  // namespace

// Holds the GL objects and the per-frame state behind Renderer. The passes communicate through
// `list` and `frame_`: drawFrame fills both, and the shadow, background and item draws rely on
// them afterwards.
class Renderer::Impl {
 public:
  Impl() : spriteQuad(makeSpriteQuad()) {
    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    // Reserves storage only; fillFrameBlock overwrites the whole block in each frame before
    // anything is drawn.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    // The core profile cannot draw without a bound vertex array, so the background and the screen
    // passes, which read no vertex buffers, bind this empty one.
    glGenVertexArrays(1, &emptyVao);
  }
  ~Impl() {
    glDeleteBuffers(1, &frameUbo);
    glDeleteVertexArrays(1, &emptyVao);
  }

  // Builds the programs every frame needs, so a driver that cannot run them is known at once.
  void warmUp(std::string& error, bool edgeFilter) {
    for (ShaderKey key :
         {ShaderKey(kFeatureBackground), ShaderKey(kFeatureLambert | kFeatureMap | kFeatureFog | kFeatureShadows |
                                                   kFeatureToneMap | kFeatureInstanced)})
      program(key, error);
    // The scaled copy that may follow the filter is not built here but on its first use, when a
    // frame turns out smaller than the window.
    if (edgeFilter) program(kFeatureEdgeFilter, error);
  }

  // Draws the scene into `target`, which is already sized.
  void drawFrame(const Scene& scene, const Camera& camera, RenderTarget& target, const RendererSettings& settings,
                 RenderStats& stats, std::string& error);
  // Draws the single-sample `source` over the bound framebuffer's viewport through the program
  // `key`: the edge filter, or a plain scaled copy.
  bool drawScreenPass(ShaderKey key, const RenderTarget& source, std::string& error);

  GpuCache cache;
  RenderList list;
  // Kept apart so that an image of another size does not disturb the window's own target.
  RenderTarget screenTarget, imageTarget;
  RenderTarget filteredTarget;  // the edge-filtered frame, when it is then scaled to the window
  ShadowMap shadowMap;

 private:
  GlProgram* program(ShaderKey key, std::string& error);
  void fillFrameBlock(const Scene& scene, const Camera& camera, const RenderTarget& target,
                      const RendererSettings& settings, bool shadowPass);
  void drawShadowMap(RenderStats& stats, std::string& error);
  void drawBackground(const Scene& scene, RenderStats& stats, std::string& error);
  void drawItem(const DrawItem& item, bool depthOnly, const Planes& planes, RenderStats& stats, std::string& error);
  float farReach(const DrawItem& item, const glm::vec3& eye, const glm::vec3& forward);

  std::unordered_map<ShaderKey, std::unique_ptr<GlProgram>> programs_;
  GlState state_;
  // The CPU copy of the uniform block. Culling takes its matrices and camera position from here,
  // so it agrees with what the shaders receive.
  FrameBlock frame_;
  GLuint frameUbo = 0;
  GLuint emptyVao = 0;
  std::shared_ptr<Geometry> spriteQuad;
};

// The slot stays in the map even when the build fails, so a broken program is compiled once and
// later calls just return null. The unique_ptr keeps returned pointers valid while the map grows.
GlProgram* Renderer::Impl::program(ShaderKey key, std::string& error) {
  auto& slot = programs_[key];
  if (!slot) {
    slot = std::make_unique<GlProgram>();
    if (!slot->build(vertexSource(key), fragmentSource(key))) error = slot->error();
  }
  return slot->ok() ? slot.get() : nullptr;
}

// Needs list.build() and the shadow map's sizing to have run, since it reads the lights and the
// map's size. With `shadowPass` set, shadowIndex must name an existing directional light.
void Renderer::Impl::fillFrameBlock(const Scene& scene, const Camera& camera, const RenderTarget& target,
                                    const RendererSettings& settings, bool shadowPass) {
  const LightSet& lights = list.lights();
  FrameBlock& f = frame_;
  f.view = camera.viewMatrix();
  f.projection = camera.projectionMatrix();
  f.cameraPosition = glm::vec4(camera.position, 1.0f);
  f.hemiSky = glm::vec4(lights.hemiSky, 0.0f);
  f.hemiGround = glm::vec4(lights.hemiGround, 0.0f);
  f.hemiDirection = glm::vec4(lights.hemiDirection, 0.0f);
  // Intensity is folded into the colour: white at intensity 0.5 arrives as (0.5, 0.5, 0.5). Slots
  // past the last light keep older values; the valid count travels in misc.y.
  for (std::size_t i = 0; i < lights.directional.size(); ++i) {
    const Node& n = *lights.directional[i].node;
    f.dirColor[i] = glm::vec4(n.directional.color * n.directional.intensity, 0.0f);
    f.dirDirection[i] = glm::vec4(lights.directional[i].direction, 0.0f);
  }
  f.fogColor = glm::vec4(encodeSrgb(scene.fog.color), 1.0f);
  // Pushes far beyond near so that the fog range does not collapse to zero width: near 50 and far
  // 50 become 50 and 50.001.
  f.fogRange = glm::vec4(scene.fog.near, std::max(scene.fog.far, scene.fog.near + 1e-3f), 0.0f, 0.0f);
  // The fields are bias, normal bias, the size of one map texel and the index of the casting
  // light. An index of -1 matches no light, which is the state of a frame without a shadow pass.
  f.shadow = glm::vec4(0.0f, 0.0f, 1.0f / static_cast<float>(std::max(shadowMap.size(), 1)), -1.0f);
  if (shadowPass) {
    const DirectionalLightItem& light = lights.directional[static_cast<std::size_t>(lights.shadowIndex)];
    const DirectionalLightData& d = light.node->directional;
    f.shadowViewProjection = ShadowMap::viewProjection(light.position, d);
    f.shadow = glm::vec4(d.shadowBias, d.shadowNormalBias, 1.0f / static_cast<float>(shadowMap.size()),
                         static_cast<float>(lights.shadowIndex));
  }
  // The height in pixels of one world unit at distance 1. With a 90 degree field of view,
  // projection[1][1] is 1, so a target 720 pixels high gives 360, and a unit 10 away spans 36
  // pixels.
  const float pixelsPerUnit = f.projection[1][1] * static_cast<float>(target.height()) * 0.5f;
  f.misc =
      glm::vec4(settings.exposure, static_cast<float>(lights.directional.size()), pixelsPerUnit, settings.pixelRatio);
  // Uploaded once, ahead of both passes, so shadow and visible draws read the same block.
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &f);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBlockBinding, frameUbo);
}

// The target is left bound as the framebuffer at the end, so callers must bind the one they want
// next. The statistics describe the latest call, whether it drew for the window or for an image.
void Renderer::Impl::drawFrame(const Scene& scene, const Camera& camera, RenderTarget& target,
                               const RendererSettings& settings, RenderStats& stats, std::string& error) {
  stats.drawCalls = stats.shadowDrawCalls = stats.culled = 0;
  stats.triangles = stats.points = 0;
  cache.sweep();
  // Captures no more than fits in the function wrapper itself, so a frame allocates nothing.
  const std::pair<glm::vec3, glm::vec3> view(camera.position, camera.forward());
  // farReach is called back while the list is being built and looks geometry up in the cache, so
  // GPU copies may be made before the first draw.
  list.build(scene, camera, settings.shadows,
             [this, &view](const DrawItem& item) { return farReach(item, view.first, view.second); });
  const LightSet& lights = list.lights();
  // The order of the tests matters: shadowIndex has to be checked before it is used as an index,
  // and the map is sized for the light only when there is something to draw into it.
  const bool shadowPass =
      settings.shadows && lights.shadowIndex >= 0 && !list.shadowCasters().empty() &&
      shadowMap.ensure(
          lights.directional[static_cast<std::size_t>(lights.shadowIndex)].node->directional.shadowMapSize);
  // Receivers sample the map even in a frame without casters, so one always exists. With
  // shadows switched off nothing samples it, and a small one spares clearing the large one.
  if (!shadowPass) shadowMap.ensure(settings.shadows && shadowMap.size() > 0 ? shadowMap.size() : 16);

  // Other drawing (the interface overlay) shares the context: put back what it may have changed.
  glDisable(GL_FRAMEBUFFER_SRGB);
  // The scissor box cuts glClear as well as draws, so a leftover one would leave old pixels around
  // it.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Equal depth has to pass, or a fragment lying exactly on the far plane would fail against a
  // buffer cleared to 1.
  glDepthFunc(GL_LEQUAL);
  // Lets the vertex shader choose the size of points; without it the fixed glPointSize value
  // applies.
  glEnable(GL_PROGRAM_POINT_SIZE);
  // These constants are what a shader reads when the bound vertex array has no array enabled for
  // an attribute: geometry without colours reads white, and geometry without normals reads
  // straight up.
  glVertexAttrib3f(kAttrColor, 1.0f, 1.0f, 1.0f);
  glVertexAttrib1f(kAttrSize, 1.0f);
  glVertexAttrib3f(kAttrNormal, 0.0f, 1.0f, 0.0f);
  glVertexAttrib2f(kAttrUv, 0.0f, 0.0f);
  for (GLuint c = 0; c < 4; ++c)  // the instance matrix of a mesh drawn once
    glVertexAttrib4f(kAttrInstance + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                     c == 3 ? 1.0f : 0.0f);
  state_.reset();
  // Has to come after the list and the shadow map are settled and before either pass, as both cull
  // with the matrices stored here.
  fillFrameBlock(scene, camera, target, settings, shadowPass);

  if (shadowPass) {
    drawShadowMap(stats, error);
  } else {
    shadowMap.bindForDrawing();
    // glClear touches depth only while the depth mask is on.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);  // an empty map: nothing in shadow
  }

  target.bindForDrawing();
  const glm::vec3 clear = encodeSrgb(scene.backgroundColor);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // Depth writes must be enabled before the clear for the same reason as in the empty shadow map
  // above.
  state_.depth(true, true);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // drawShadowMap leaves this unit empty, so the map is bound only now, when nothing draws into it
  // any more.
  state_.texture(kShadowMapUnit, shadowMap.texture());
  const Planes planes = frustumPlanes(frame_.projection * frame_.view);
  // The background normally goes after the opaque items, filling only what they left empty; an
  // opaque item that writes no depth would be painted over, so then it goes first.
  const bool backgroundFirst = std::any_of(list.opaque().begin(), list.opaque().end(), [](const DrawItem& item) {
    return !item.node->material->depthWrite || !item.node->material->depthTest;
  });
  if (scene.background && backgroundFirst) drawBackground(scene, stats, error);
  for (const DrawItem& item : list.opaque()) drawItem(item, false, planes, stats, error);
  if (scene.background && !backgroundFirst) drawBackground(scene, stats, error);
  // Blended items mix with what the target already holds, so the opaque items and the background
  // must both be there first.
  for (const DrawItem& item : list.transparent()) drawItem(item, false, planes, stats, error);

  state_.polygonOffset(false, 0.0f, 0.0f);
  state_.blending(false, Blending::None);
  state_.depth(true, true);
  state_.cull(CullMode::None, false);
  glBindVertexArray(0);
  glUseProgram(0);
  // Counts the slots of the program map, including those whose build failed.
  stats.programs = programs_.size();
  stats.textures = cache.textureCount();
  stats.geometries = cache.geometryCount();
}

// How far in front of the camera an item reaches: the far side of its bounding sphere.
float Renderer::Impl::farReach(const DrawItem& item, const glm::vec3& eye, const glm::vec3& forward) {
  const Node& node = *item.node;
  // Sprites and points have no sphere to use here and keep the depth from the list, as does an
  // item whose geometry is not available.
  if (node.kind != NodeKind::Mesh && node.kind != NodeKind::InstancedMesh) return item.depth;
  const GpuGeometry* gpu = cache.geometry(node.geometry);
  if (!gpu) return item.depth;
  glm::vec3 center = gpu->center;
  float radius = gpu->radius;
  if (node.kind == NodeKind::InstancedMesh) {
    // The geometry's own sphere covers a single copy, so the sphere of the instances replaces it.
    const GpuInstances* instances = cache.instances(node, *gpu);
    if (!instances) return item.depth;
    center = instances->center;
    radius = instances->radius;
  }
  // A centre 20 units ahead with radius 1.5 and a largest scale of 2 reaches 20 + 3 = 23.
  // `forward` must have unit length for this to be a distance.
  return glm::dot(glm::vec3(item.world * glm::vec4(center, 1.0f)) - eye, forward) + radius * largestScale(item.world);
}

// The caller binds the destination and sets its viewport first. Returns false with nothing drawn
// when the program cannot be built, which lets render() fall back to a blit.
bool Renderer::Impl::drawScreenPass(ShaderKey key, const RenderTarget& source, std::string& error) {
  GlProgram* p = program(key, error);
  if (!p) return false;
  // Earlier passes end with direct glUseProgram and glBindVertexArray calls that bypass the state
  // object, so it starts afresh here.
  state_.reset();
  state_.useProgram(p->id());
  state_.depth(false, false);
  state_.blending(false, Blending::None);
  state_.cull(CullMode::None, false);
  state_.texture(kMapUnit, source.colorTexture());
  // Screen programs receive the size of one source texel through uvScale: a 1000 by 500 source
  // gives (0.001, 0.002).
  const glm::vec2 texel(1.0f / static_cast<float>(source.width()), 1.0f / static_cast<float>(source.height()));
  glUniform2fv(p->uniforms().uvScale, 1, &texel[0]);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glUseProgram(0);
  state_.depth(true, true);
  return true;
}

// Draws through the same drawItem as the visible frame, which counts into drawCalls; the
// difference is then moved to shadowDrawCalls. If 40 casters include 10 culled ones, drawCalls
// rises from 0 to 30, shadowDrawCalls becomes 30 and drawCalls returns to 0. Triangles, points and
// culled items stay summed over both passes.
void Renderer::Impl::drawShadowMap(RenderStats& stats, std::string& error) {
  shadowMap.bindForDrawing();
  state_.texture(kShadowMapUnit, 0);  // never sample the map while drawing into it
  state_.depth(true, true);
  state_.blending(false, Blending::None);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Culls against the light's volume, not the camera's, so a caster out of view can still throw
  // its shadow into it.
  const Planes planes = frustumPlanes(frame_.shadowViewProjection);
  const int before = stats.drawCalls;
  for (const DrawItem& item : list.shadowCasters()) drawItem(item, true, planes, stats, error);
  stats.shadowDrawCalls = stats.drawCalls - before;
  stats.drawCalls = before;
}

// Tests depth without writing it, so it works both before and after the opaque items. If its
// program is not available, the clear colour remains visible.
void Renderer::Impl::drawBackground(const Scene& scene, RenderStats& stats, std::string& error) {
  GlProgram* p = program(kFeatureBackground, error);
  if (!p) return;
  state_.useProgram(p->id());
  state_.depth(true, false);  // behind everything drawn so far
  state_.blending(false, Blending::None);
  state_.cull(CullMode::None, false);
  state_.polygonOffset(false, 0.0f, 0.0f);
  state_.texture(kMapUnit, cache.texture(scene.background));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Serves both passes; `depthOnly` selects the shadow variant. An item is dropped when its geometry
// is missing or empty, when it lies outside `planes` or when its program failed, but only the
// second-to-last case counts as culled.
void Renderer::Impl::drawItem(const DrawItem& item, bool depthOnly, const Planes& planes, RenderStats& stats,
                              std::string& error) {
  const Node& node = *item.node;
  const Material& m = *node.material;
  const bool sprite = node.kind == NodeKind::Sprite;
  const bool points = node.kind == NodeKind::Points;
  // Anything but a sprite must carry a geometry, and every item a material, because both are
  // dereferenced without a check.
  const Geometry& geometry = sprite ? *spriteQuad : *node.geometry;
  const GpuGeometry* gpu = cache.geometry(sprite ? spriteQuad : node.geometry);
  if (!gpu) return;
  const GLsizei count = gpu->drawCount(geometry);
  if (count <= 0) return;
  if (node.frustumCulled && node.kind == NodeKind::Mesh) {
    // Scaling the radius by the largest axis keeps the sphere around the whole shape under uneven
    // scale: radius 2 with scale (1, 3, 1) is tested as 6.
    if (sphereOutside(planes, glm::vec3(item.world * glm::vec4(gpu->center, 1.0f)),
                      gpu->radius * largestScale(item.world))) {
      ++stats.culled;
      return;
    }
  }
  InstanceDraw instances;
  if (node.kind == NodeKind::InstancedMesh) {
    // Copy by copy, as a single mesh is: a circuit's fence or trees stand all around it, and most
    // of them are outside any one view (the shadow box takes only those near the kart). The
    // shadow pass picks the copies by their distance from the same camera as the frame does, so
    // a shadow always belongs to the shape drawn.
    instances = cache.seenInstances(node, *gpu, item.world, planes, glm::vec3(frame_.cameraPosition));
    // Counts as one culled item, however many copies the node has.
    if (instances.count == 0) {
      ++stats.culled;
      return;
    }
  }

  // Casters keep their alpha-tested holes (leaves, fences) in the shadow map too.
  const ShaderKey cutout = (item.key & kFeatureAlphaTest) && m.map ? (kFeatureAlphaTest | kFeatureMap) : 0u;
  // Only instancing and cutouts survive into the shadow key, so materials that differ in lighting
  // or fog share the same few depth programs.
  const ShaderKey key = depthOnly ? (kFeatureDepthOnly | (item.key & kFeatureInstanced) | cutout) : item.key;
  GlProgram* p = program(key, error);
  if (!p) return;
  state_.useProgram(p->id());
  const ProgramUniforms& u = p->uniforms();
  glUniformMatrix4fv(u.model, 1, GL_FALSE, &item.world[0][0]);
  const glm::mat3 linear(item.world);
  // A negative determinant reverses the winding of triangles, which culling must allow for. Scale
  // (-1, 1, 1) mirrors; (-1, -1, 1) is merely a half turn and does not.
  const bool mirrored = glm::determinant(linear) < 0.0f;
  // A location of -1 means the program has no such uniform, and the check saves the inverse. The
  // inverse transpose keeps normals perpendicular to surfaces under uneven scale: (2, 1, 1) scales
  // normals by (0.5, 1, 1).
  if (u.normalMatrix >= 0) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  }

  CullMode cull = CullMode::None;
  if (!sprite && !points && m.side != Side::Double) {
    // The shadow pass draws the far side of closed shapes, which keeps their lit faces clean.
    const bool front = (m.side == Side::Front) != depthOnly;
    // A front-sided material culls back faces in the frame and front faces in the shadow pass; a
    // back-sided one does the reverse.
    cull = front ? CullMode::Back : CullMode::Front;
  }
  state_.cull(cull, mirrored);

  glUniform1f(u.opacity, m.opacity);
  glUniform1f(u.alphaTest, m.alphaTest);
  // Only one repeat reaches the shader. The colour map's wins when both maps exist, and the
  // emissive map's counts only without a colour map.
  const Texture* uvSource = m.map ? m.map.get() : m.emissiveMap.get();
  const glm::vec2 uvScale = uvSource ? uvSource->repeatUV : glm::vec2(1.0f);
  glUniform2fv(u.uvScale, 1, &uvScale[0]);
  if (m.map) state_.texture(kMapUnit, cache.texture(m.map));
  // Casters write depth whatever their material's depth flags say; otherwise one with depthWrite
  // off would leave no trace in the map.
  if (depthOnly) {
    state_.depth(true, true);
    state_.polygonOffset(false, 0.0f, 0.0f);
  } else {
    // Additive materials blend even when not marked transparent, since they add to what is already
    // there.
    state_.blending(m.transparent || m.blending == Blending::Additive, m.blending);
    state_.depth(m.depthTest, m.depthWrite);
    state_.polygonOffset(m.polygonOffset, m.polygonOffsetFactor, m.polygonOffsetUnits);
    glUniform3fv(u.color, 1, &m.color[0]);
    if (u.receiveShadow >= 0) glUniform1i(u.receiveShadow, node.receiveShadow ? 1 : 0);
    if (u.lighting >= 0) glUniform1i(u.lighting, m.kind == MaterialKind::Lambert ? 1 : 0);
    const glm::vec3 emissive = m.emissive * m.emissiveIntensity;
    glUniform3fv(u.emissive, 1, &emissive[0]);
    glUniform1f(u.pointSize, m.size);
    if (sprite) {
      // Axis lengths of the world matrix give the size without the rotation, parents' scale
      // included: scale (2, 3, 1) gives (2, 3) however the node is turned.
      const glm::vec2 size(glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])));
      glUniform2fv(u.spriteScale, 1, &size[0]);
    }
    const bool glowFromMap = emissiveFromMap(m);
    if (u.emissiveFromMap >= 0) glUniform1i(u.emissiveFromMap, glowFromMap ? 1 : 0);
    if (m.emissiveMap && !glowFromMap) state_.texture(kEmissiveMapUnit, cache.texture(m.emissiveMap));
  }

  const GLenum mode = points ? GL_POINTS : GL_TRIANGLES;
  const bool instanced = instances.count > 0;
  glBindVertexArray(instanced ? instances.vao : gpu->vao);
  const GLsizei copies = instanced ? instances.count : 1;
  if (gpu->indexed()) {
    if (instanced)
      glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, nullptr, copies);
    else
      glDrawElements(mode, count, GL_UNSIGNED_INT, nullptr);
  } else {
    if (instanced)
      glDrawArraysInstanced(mode, 0, count, copies);
    else
      glDrawArrays(mode, 0, count);
  }
  ++stats.drawCalls;
  // `count` is in vertices or indices, so 36 of them drawn in 10 copies add 12 * 10 = 120
  // triangles.
  if (points)
    stats.points += static_cast<std::size_t>(count) * copies;
  else
    stats.triangles += static_cast<std::size_t>(count / 3) * copies;
}

Renderer::Renderer(RendererSettings settings) : impl_(std::make_unique<Impl>()), settings_(settings) {
  if (settings_.pixelRatio <= 0.0f) settings_.pixelRatio = 1.0f;
  GLint maxTexture = 0, maxRenderbuffer = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  driverLimit_ =
      tighter(tighter({maxTexture, maxTexture}, {maxRenderbuffer, maxRenderbuffer}), {maxViewport[0], maxViewport[1]});
  // A software rasterizer shades and stores every sample: four per pixel cost the window most
  // of its frame rate. There the frame is drawn once per pixel and its edges are smoothed on the
  // way to the window instead; graphics hardware keeps true multisampling.
  edgeFilter_ = settings_.antialias && softwareRasterizer();
  // Must follow the choice of edgeFilter_, which decides whether the filter program is built too.
  impl_->warmUp(error_, edgeFilter_);
}

// Defined here because unique_ptr can delete Impl only where its full definition is visible.
Renderer::~Renderer() = default;

// At least 1 in each direction, so a window reported as zero-sized still gives a valid target.
void Renderer::setSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

// Until the first call both values stay 0, which makes the output size follow the view size;
// afterwards they are at least 1 and take over.
void Renderer::setDrawableSize(int width, int height) {
  drawableWidth_ = std::max(width, 1);
  drawableHeight_ = std::max(height, 1);
}

// Zero, negative, infinite and NaN ratios are ignored and the previous one stays.
void Renderer::setPixelRatio(float ratio) {
  if (ratio > 0.0f && std::isfinite(ratio)) settings_.pixelRatio = ratio;
}

// Width and height share this one ratio, so a size limit shrinks the view without changing its
// shape beyond rounding.
float Renderer::targetRatio() const {
  return fitScale(static_cast<float>(width_), static_cast<float>(height_), settings_.pixelRatio,
                  tighter(driverLimit_, sizeLimit_));
}

int Renderer::targetWidth() const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * targetRatio())));
}

int Renderer::targetHeight() const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * targetRatio())));
}

void Renderer::render(const Scene& scene, const Camera& camera) {
  const int w = targetWidth();
  const int h = targetHeight();
  const int outW = outputWidth();
  const int outH = outputHeight();
  RenderTarget& target = impl_->screenTarget;
  // The edge filter needs a single-sample source, so multisampling is requested only when the
  // filter is off. If the target cannot be made, the window turns black instead of keeping stale
  // content.
  if (!target.ensure(w, h, settings_.antialias && !edgeFilter_ ? settings_.samples : 0)) {
    clearWindow();
    return;
  }
  impl_->drawFrame(scene, camera, target, settings_, stats_, error_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, outW, outH);
  if (edgeFilter_) {
    // A frame smaller than the window is smoothed at its own size, once per drawn pixel rather
    // than once per window pixel, and then scaled up by a plain copy. Otherwise the filter
    // writes straight to the window.
    RenderTarget& filtered = impl_->filteredTarget;
    // Both dimensions must cover the window to filter straight into it; the intermediate target is
    // then not needed and is released.
    if (target.width() >= outW && target.height() >= outH) {
      filtered.release();
      if (impl_->drawScreenPass(kFeatureEdgeFilter, target, error_)) return;
    } else if (filtered.ensure(target.width(), target.height(), 0, false)) {
      filtered.bindForDrawing();
      // The result is held back so that the window's framebuffer and viewport are restored even
      // when the filter failed, as the blit below still has to run.
      const bool drawn = impl_->drawScreenPass(kFeatureEdgeFilter, target, error_);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, outW, outH);
      if (drawn && impl_->drawScreenPass(kFeatureScaledCopy, filtered, error_)) return;
    }
  }
  // Reached by multisampled and plain frames, and by edge-filtered ones whose screen pass could
  // not be drawn.
  target.resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal sizes are copied texel for texel; linear filtering is used only when the blit has to
  // scale.
  glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                    (outW == target.width() && outH == target.height()) ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::clearWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, outputWidth(), outputHeight());
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Returns an empty image when a dimension is below 1 or the target cannot be made.
Image Renderer::renderToImage(const Scene& scene, const Camera& camera, int width, int height) {
  Image image;
  // No edge filter runs on this path, so antialiasing here means multisampling even when the
  // window uses the filter.
  RenderTarget& target = impl_->imageTarget;
  if (width < 1 || height < 1 || !target.ensure(width, height, settings_.antialias ? settings_.samples : 0))
    return image;
  // Works on a copy, so the ratio of 1 applies to this image alone and the window keeps its own.
  RendererSettings settings = settings_;
  settings.pixelRatio = 1.0f;
  impl_->drawFrame(scene, camera, target, settings, stats_, error_);
  target.resolve();
  image.width = target.width();
  image.height = target.height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  std::vector<std::uint8_t> bottomUp(image.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolvedFramebuffer());
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // With a pixel pack buffer bound, glReadPixels would take the pointer as an offset into that
  // buffer.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // GL returns the bottom row first while the image starts at the top: with height 3, row 0 is
  // copied from row 2.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(bottomUp.data() + row * (image.height - 1 - y), row, image.rgba.data() + row * y);
  return image;
}

std::string Renderer::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString gives null on failure, and a std::string must not be built from a null pointer.
  return name ? name : "";
}

}  // namespace gfx
