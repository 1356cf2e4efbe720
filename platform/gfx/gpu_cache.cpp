/*
 * Keeps the OpenGL copies of textures, geometries and instanced nodes, and refreshes them when
 * they are asked for. Entries are found by the object's address, a weak reference tells whether
 * that address still belongs to the same object, and version numbers decide when data is sent
 * again. Instancing builds on geometry: a vertex array joins the geometry's buffers to a buffer of
 * matrices and is rebuilt when the geometry's layout id changes. The calls need a current OpenGL
 * context, and a returned pointer lasts only until its entry is swept or replaced.
 */
#include "platform/gfx/gpu_cache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/gl_state.h"
#include "platform/gfx/mip_chain.h"
#include "platform/gfx/shader_source.h"

namespace gfx {

namespace {

// Compares ownership, not addresses: two pointers share an owner when neither is ordered before
// the other. A new object allocated at a dead one's address has another control block, so it does
// not pass for the old one.
template <class A, class B>
bool sameObject(const std::weak_ptr<A>& held, const B& other) {
  return !held.expired() && !held.owner_before(other) && !other.owner_before(held);
}

// Drops entries whose source object is gone; destroying an entry deletes its GL objects. `erase`
// returns the next position, so the iterator is advanced only when nothing was removed.
template <class Map>
void sweepExpired(Map& map) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second->ref.expired())
      it = map.erase(it);
    else
      ++it;
  }
}

// (Re)fills a buffer; keeps its storage when the size is unchanged (streamed particles).
void fillBuffer(GLenum target, GLuint& buffer, std::size_t& bytes, const void* data, std::size_t size, bool dynamic) {
  if (!buffer) glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  // `bytes` holds the size of the present storage. When it differs, glBufferData allocates anew
  // under the same buffer name, so vertex arrays that refer to the buffer stay valid.
  if (size == bytes && size > 0) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), data);
  } else {
    glBufferData(target, static_cast<GLsizeiptr>(size), data, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    bytes = size;
  }
}

// Zeroing both values makes a repeated call do nothing and makes the next fillBuffer generate a
// buffer and allocate its storage.
void deleteBuffer(GLuint& buffer, std::size_t& bytes) {
  if (buffer) glDeleteBuffers(1, &buffer);
  buffer = 0;
  bytes = 0;
}

// glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so the bind
// must come first. A stride of 0 means tightly packed values.
void attribute(GLuint location, GLuint buffer, int components) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Binds the geometry's vertex buffers into the currently bound vertex array.
void bindGeometryAttributes(const GpuGeometry& g) {
  attribute(kAttrPosition, g.buffers[GpuGeometry::kPositions], 3);
  if (g.hasNormals) attribute(kAttrNormal, g.buffers[GpuGeometry::kNormals], 3);
  if (g.hasUvs) attribute(kAttrUv, g.buffers[GpuGeometry::kUvs], 2);
  if (g.hasColors) attribute(kAttrColor, g.buffers[GpuGeometry::kColors], 3);
  if (g.hasSizes) attribute(kAttrSize, g.buffers[GpuGeometry::kSizes], 1);
  // Unlike GL_ARRAY_BUFFER, the index buffer binding is itself part of the vertex array's state,
  // so binding it here is all that is needed.
  if (g.indexed()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[GpuGeometry::kIndices]);
}

}  // namespace

GpuTexture::~GpuTexture() {
  if (id) glDeleteTextures(1, &id);
}

GpuGeometry::~GpuGeometry() {
  if (vao) glDeleteVertexArrays(1, &vao);
  for (int i = 0; i < kBufferCount; ++i) deleteBuffer(buffers[i], bytes[i]);
}

// A negative `drawCount` means everything, and a larger one is cut to what was uploaded: with 36
// indices, -1 and 100 both give 36, and 12 gives 12.
GLsizei GpuGeometry::drawCount(const Geometry& g) const {
  const GLsizei all = indexed() ? indexCount : vertexCount;
  return g.drawCount < 0 ? all : std::min<GLsizei>(all, g.drawCount);
}

GpuInstances::~GpuInstances() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (seenVao) glDeleteVertexArrays(1, &seenVao);
  deleteBuffer(buffer, bytes);
  deleteBuffer(seenBuffer, seenBytes);
}

GpuCache::GpuCache() {
  // This single white pixel is what texture() hands out for a null texture, or for one that has
  // neither usable pixels nor an earlier copy.
  glGenTextures(1, &white_);
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  setTextureSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
  // Anisotropic filtering is nearly free on graphics hardware, but a software rasterizer pays
  // for every extra tap on every pixel: there it costs more than the rest of the frame together,
  // so it is only used on hardware.
  const bool software = softwareRasterizer();
  if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                    epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
}

GpuCache::~GpuCache() {
  instances_.clear();
  geometries_.clear();
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
}

void GpuCache::sweep() {
  // An instanced vertex array names its geometry by layout id, never by pointer, so the two
  // kinds of entry can be freed independently.
  sweepExpired(instances_);
  sweepExpired(geometries_);
  sweepExpired(textures_);
}

GLuint GpuCache::texture(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  // The GPU copy answers first: a texture that keeps no pixels has only that one.
  const auto it = textures_.find(texture.get());
  // `made` stays null unless the entry belongs to this very object and has a GL texture. An
  // outdated copy still counts, because it is the fallback when the new pixels cannot be used:
  // they must be exactly width * height * 4 bytes, 16 for a 2 x 2 image.
  const GpuTexture* made =
      it != textures_.end() && sameObject(it->second->ref, texture) && it->second->id ? it->second.get() : nullptr;
  if (made && made->version == texture->version) return made->id;
  if (texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() != static_cast<std::size_t>(texture->width) * texture->height * 4)
    return made ? made->id : white_;
  // The entry is created only now, so a texture that was never usable leaves none behind. If the
  // address belonged to another object, replacing the slot deletes that object's GL texture.
  auto& slot = textures_[texture.get()];
  if (!slot || !sameObject(slot->ref, texture)) {
    slot = std::make_unique<GpuTexture>();
    slot->ref = texture;
  }
  uploadTexture(*slot, *texture);
  // Swapping with an empty vector releases the memory, which `clear()` would not do.
  if (!texture->keepPixels) std::vector<std::uint8_t>().swap(texture->rgba);
  return slot->id;
}

void GpuCache::uploadTexture(GpuTexture& gpu, const Texture& t) {
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  const std::size_t row = static_cast<std::size_t>(t.width) * 4;
  const std::uint8_t* pixels = t.rgba.data();
  if (t.flipY) {
    // Row 0 of the image is its top; GL's first row is at v = 0, so send the rows bottom-up.
    scratch_.resize(t.rgba.size());
    for (int y = 0; y < t.height; ++y)
      std::memcpy(scratch_.data() + row * y, t.rgba.data() + row * (t.height - 1 - y), row);
    pixels = scratch_.data();
  }
  // Other drawing code may have left unpack state behind. With a pixel unpack buffer bound, GL
  // would read `pixels` as an offset into that buffer, and the other settings could skip data or
  // assume padded rows, while the rows here are tightly packed.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // With the sRGB format the GPU converts colour to linear when sampling; alpha is left as it is.
  const GLint format = t.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  const GLint magFilter = t.nearest ? GL_NEAREST : GL_LINEAR;
  GLint minFilter = magFilter;
  // A filter that reads mip levels is chosen only when the chain is uploaded, since GL treats a
  // texture as incomplete if its filter needs levels that are missing.
  if (t.mipmaps) {
    uploadMipChain(format, t.width, t.height, pixels, t.srgb);
    minFilter = t.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, format, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  setTextureSampling(minFilter, magFilter, t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  if (maxAnisotropy_ > 1.0f)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                    std::clamp(static_cast<float>(t.anisotropy), 1.0f, maxAnisotropy_));
  gpu.version = t.version;
  // Frees the flip buffer once it exceeds 4 MiB: a 2048 x 1024 image needs 8 MiB and is not held
  // on to, while smaller buffers stay for the next upload.
  if (t.flipY && scratch_.capacity() > (1u << 22)) std::vector<std::uint8_t>().swap(scratch_);
}

const GpuGeometry* GpuCache::geometry(const std::shared_ptr<Geometry>& geometry) {
  if (!geometry) return nullptr;
  auto& slot = geometries_[geometry.get()];
  if (!slot || !sameObject(slot->ref, geometry)) {
    slot = std::make_unique<GpuGeometry>();
    slot->ref = geometry;
  }
  // Refused data is recorded under its version with zero counts, so it is not checked again on
  // each call. The caller gets nullptr until the geometry has a new version that uploads.
  if (slot->version != geometry->version && !uploadGeometry(*slot, *geometry)) {
    slot->vertexCount = slot->indexCount = 0;
    slot->version = geometry->version;
  }
  return slot->vertexCount > 0 ? slot.get() : nullptr;
}

bool GpuCache::uploadGeometry(GpuGeometry& gpu, const Geometry& g) {
  const std::size_t n = g.positions.size();
  if (n == 0) return false;
  // Indices that point past the vertices would make the GPU read out of bounds: refuse them.
  for (std::uint32_t i : g.indices)
    if (i >= n) return false;
  // Notes which streams the last upload had before the flags are overwritten, to tell below
  // whether the vertex array still fits.
  const bool hadLayout[] = {gpu.hasNormals, gpu.hasUvs, gpu.hasColors, gpu.hasSizes, gpu.indexed()};
  // An optional stream is used only with exactly one entry per vertex; a shorter one would make
  // the GPU read past its end.
  gpu.hasNormals = g.normals.size() == n;
  gpu.hasUvs = g.uvs.size() == n;
  gpu.hasColors = g.colors.size() == n;
  gpu.hasSizes = g.sizes.size() == n;
  const bool layoutChanged = !gpu.vao || hadLayout[0] != gpu.hasNormals || hadLayout[1] != gpu.hasUvs ||
                             hadLayout[2] != gpu.hasColors || hadLayout[3] != gpu.hasSizes ||
                             hadLayout[4] != !g.indices.empty();

  if (!gpu.vao) glGenVertexArrays(1, &gpu.vao);
  // Binding an index buffer changes whichever vertex array is bound, so this geometry's own must
  // be bound before the fills, or another's index buffer would be replaced.
  glBindVertexArray(gpu.vao);
  auto fill = [&](GpuGeometry::Buffer b, bool present, const void* data, std::size_t size, GLenum target) {
    if (present)
      fillBuffer(target, gpu.buffers[b], gpu.bytes[b], data, size, g.dynamic);
    else
      deleteBuffer(gpu.buffers[b], gpu.bytes[b]);
  };
  fill(GpuGeometry::kPositions, true, g.positions.data(), n * sizeof(glm::vec3), GL_ARRAY_BUFFER);
  fill(GpuGeometry::kNormals, gpu.hasNormals, g.normals.data(), n * sizeof(glm::vec3), GL_ARRAY_BUFFER);
  fill(GpuGeometry::kUvs, gpu.hasUvs, g.uvs.data(), n * sizeof(glm::vec2), GL_ARRAY_BUFFER);
  fill(GpuGeometry::kColors, gpu.hasColors, g.colors.data(), n * sizeof(glm::vec3), GL_ARRAY_BUFFER);
  fill(GpuGeometry::kSizes, gpu.hasSizes, g.sizes.data(), n * sizeof(float), GL_ARRAY_BUFFER);
  fill(GpuGeometry::kIndices, !g.indices.empty(), g.indices.data(), g.indices.size() * sizeof(std::uint32_t),
       GL_ELEMENT_ARRAY_BUFFER);
  gpu.vertexCount = static_cast<GLsizei>(n);
  gpu.indexCount = static_cast<GLsizei>(g.indices.size());
  // With the same set of streams the buffers keep their names, so the existing vertex array stays
  // valid and only the data has changed.
  if (layoutChanged) {
    // Rebuild the vertex array from scratch so no stale attribute stays enabled.
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &gpu.vao);
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    bindGeometryAttributes(gpu);
    // A new id tells the instancing code that vertex arrays built on the earlier set of buffers
    // must be rebuilt.
    gpu.layout = nextLayout_++;
  }
  glBindVertexArray(0);

  // Bounding sphere for frustum culling.
  glm::vec3 lo = g.positions[0], hi = g.positions[0];
  for (const auto& p : g.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The centre is that of the bounding box, so the sphere encloses all vertices but need not be
  // the smallest. For (0,0,0), (4,0,0) and (0,2,0) the centre is (2,1,0) and the radius the root
  // of 5, about 2.24. Squared distances are compared so that one root is enough.
  gpu.center = (lo + hi) * 0.5f;
  float r2 = 0.0f;
  for (const auto& p : g.positions) r2 = std::max(r2, glm::dot(p - gpu.center, p - gpu.center));
  gpu.radius = std::sqrt(r2);
  gpu.version = g.version;
  return true;
}

namespace {

// The sphere around every copy's own bounding sphere.
void instanceBounds(const Node& node, const GpuGeometry& geometry, GpuInstances& gpu) {
  // With no matrices the box would stay inverted. The old bounds remain instead, and
  // refreshedInstances returns nullptr for a count of 0.
  if (node.instanceMatrices.empty()) return;
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  gpu.spheres.clear();
  gpu.spheres.reserve(node.instanceMatrices.size());
  for (const glm::mat4& m : node.instanceMatrices) {
    const glm::vec3 c(m * glm::vec4(geometry.center, 1.0f));
    gpu.spheres.emplace_back(c, geometry.radius * largestScale(m));
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  gpu.center = (lo + hi) * 0.5f;
  gpu.radius = 0.0f;
  // The distance to each copy's centre plus that copy's radius: two copies of radius 1 at x = 0
  // and x = 10 give a centre of 5 and a radius of 6.
  for (const glm::vec4& s : gpu.spheres)
    gpu.radius = std::max(gpu.radius, glm::length(glm::vec3(s) - gpu.center) + s.w);
}

// A vertex array that reads `geometry` and one matrix a copy from `matrices`.
GLuint instanceVertexArray(const GpuGeometry& geometry, GLuint matrices) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  bindGeometryAttributes(geometry);
  glBindBuffer(GL_ARRAY_BUFFER, matrices);
  // A matrix attribute takes four consecutive locations, one column each; column 2 starts at byte
  // 32 of the 64. The divisor of 1 moves on to the next matrix once per copy instead of once per
  // vertex.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kAttrInstance + c);
    glVertexAttribPointer(kAttrInstance + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<const void*>(sizeof(glm::vec4) * c));
    glVertexAttribDivisor(kAttrInstance + c, 1);
  }
  glBindVertexArray(0);
  return vao;
}

}  // namespace

const GpuInstances* GpuCache::instances(const Node& node, const GpuGeometry& geometry) {
  return refreshedInstances(node, geometry);
}

GpuInstances* GpuCache::refreshedInstances(const Node& node, const GpuGeometry& geometry) {
  auto& slot = instances_[&node];
  // The node must be owned by a shared_ptr. Otherwise this reference is empty, never matches the
  // held one, and the entry would be rebuilt on each call.
  const std::weak_ptr<const Node> self = node.weak_from_this();
  if (!slot || !sameObject(slot->ref, self)) {
    slot = std::make_unique<GpuInstances>();
    slot->ref = self;
  }
  GpuInstances& gpu = *slot;
  // Comparing the count catches added or removed matrices even if the version was not raised;
  // matrices edited in place are noticed only through a new `instanceVersion`.
  if (gpu.version != node.instanceVersion || gpu.count != static_cast<GLsizei>(node.instanceMatrices.size())) {
    fillBuffer(GL_ARRAY_BUFFER, gpu.buffer, gpu.bytes, node.instanceMatrices.data(),
               node.instanceMatrices.size() * sizeof(glm::mat4), false);
    gpu.version = node.instanceVersion;
    gpu.count = static_cast<GLsizei>(node.instanceMatrices.size());
  }
  // Uploading matrices keeps the buffer's name, so the vertex array is rebuilt only when the
  // geometry's set of buffers has changed.
  if (gpu.geometryLayout != geometry.layout || !gpu.vao) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    gpu.vao = instanceVertexArray(geometry, gpu.buffer);
    gpu.geometryLayout = geometry.layout;
  }
  // The bounds depend on both the matrices and the geometry's sphere, so a change in either makes
  // them stale. This must follow the upload above, which updates `gpu.version`.
  if (gpu.boundsVersion != gpu.version || gpu.boundsGeometryVersion != geometry.version ||
      gpu.spheres.size() != node.instanceMatrices.size()) {
    instanceBounds(node, geometry, gpu);
    gpu.boundsVersion = gpu.version;
    gpu.boundsGeometryVersion = geometry.version;
  }
  return gpu.count > 0 ? &gpu : nullptr;
}

// Picks the copies to draw for one view. The full matrix buffer is used when nothing can be left
// out; otherwise the matrices that pass go into the node's second buffer, in their original order.
InstanceDraw GpuCache::seenInstances(const Node& node, const GpuGeometry& geometry, const glm::mat4& world,
                                     const Planes& planes, const glm::vec3& eye) {
  GpuInstances* found = refreshedInstances(node, geometry);
  if (!found) return {};
  GpuInstances& gpu = *found;
  // A band from 0 to infinity excludes nothing, so distances are measured only when one end is
  // narrower.
  const bool banded = node.drawFrom > 0.0f || node.drawTo < std::numeric_limits<float>::infinity();
  if (!node.frustumCulled && !banded) return {gpu.vao, gpu.count};
  const float scale = largestScale(world);
  seenMatrices_.clear();
  for (std::size_t i = 0; i < gpu.spheres.size(); ++i) {
    const glm::vec4& s = gpu.spheres[i];
    const glm::vec3 centre(world * glm::vec4(glm::vec3(s), 1.0f));
    if (node.frustumCulled && sphereOutside(planes, centre, s.w * scale)) continue;
    if (banded) {
      const float distance = glm::distance(centre, eye);
      // The range includes its start and excludes its end, so adjoining bands never both draw a
      // copy: with 0 to 50 and 50 to 200, a copy at exactly 50 belongs to the second.
      if (distance < node.drawFrom || distance >= node.drawTo) continue;
    }
    // Index i is valid for both lists because refreshedInstances keeps one sphere per matrix, in
    // the same order.
    seenMatrices_.push_back(node.instanceMatrices[i]);
  }
  const auto count = static_cast<GLsizei>(seenMatrices_.size());
  // When every copy passes, the full buffer already holds the right data and no upload is needed;
  // when none does, the result is vertex array 0 with a count of 0.
  if (count == gpu.count || count == 0) return {count ? gpu.vao : 0u, count};
  // A fresh store for every part (orphaning), so a draw never waits on the one before it.
  if (!gpu.seenBuffer) glGenBuffers(1, &gpu.seenBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.seenBuffer);
  gpu.seenBytes = seenMatrices_.size() * sizeof(glm::mat4);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.seenBytes), seenMatrices_.data(), GL_STREAM_DRAW);
  if (gpu.seenGeometryLayout != geometry.layout || !gpu.seenVao) {
    if (gpu.seenVao) glDeleteVertexArrays(1, &gpu.seenVao);
    gpu.seenVao = instanceVertexArray(geometry, gpu.seenBuffer);
    gpu.seenGeometryLayout = geometry.layout;
  }
  // The next partial selection for this node refills the same buffer, so the draw must be issued
  // before asking again for another view.
  return {gpu.seenVao, count};
}

}  // namespace gfx
